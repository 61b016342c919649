#pragma once
// The product category list (貨品類別列表) and the customer category list
// (客戶類別列表), opened by the settings window: create, lend the connection,
// refreshList, show modally, free.
#include "client/shell/categories/category_list.h"

class TProductCategoryListForm : public CategoryListWindow<ProductCategory, TProductCategoryForm> {
public:
    explicit TProductCategoryListForm(QWidget *owner);
};

// Its update button is hidden; F3 and a double click still update.
class TCustomerCategoryListForm : public CategoryListWindow<CustomerCategory, TCustomerCategoryForm> {
public:
    explicit TCustomerCategoryListForm(QWidget *owner);
};
