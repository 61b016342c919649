#pragma once
// An item sheet: the first sheet of a workbook, row 1 a header, then from row
// 2 down a barcode in column A and a count in column B, up to the first row
// whose barcode is blank. A count of 0 or below skips its row; a count that
// is not an integer makes the row bad.
#include "client/documents/items/item_list.h"

class TZelboExcel;

ItemList readItemSheet(const TZelboExcel &book);
