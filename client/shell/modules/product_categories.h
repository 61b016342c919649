#pragma once
// The product list's category combo and `categoryOids`, read again from
// List "ProductCategory" over `connection` (the main window's, which the
// list holds too). Throws ConnectionLost; the list then keeps the categories
// it had.
#include "common/protocol/www_connection.h"

class ProductListWindow;

void reloadProductCategories(WWWconnection &connection, ProductListWindow &list);
