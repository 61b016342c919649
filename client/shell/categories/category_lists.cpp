/*
 * The two lists differ only in caption, table, message field, the column a refused delete names
 * (2, the name, for products; 1, the code, for customers), whether the update button shows, and
 * the wire functions.
 */
#include "client/shell/categories/category_lists.h"

TProductCategoryListForm::TProductCategoryListForm(QWidget *owner)
    : CategoryListWindow(owner, {"貨品類別列表", "ProductCategory", "貨品類別", 2, true,
                                 {packProductCategory, unpackProductCategory}}) {
    setObjectName("TProductCategoryListForm");
}

TCustomerCategoryListForm::TCustomerCategoryListForm(QWidget *owner)
    : CategoryListWindow(owner, {"客戶類別列表", "CustomerCategory", "客戶類別", 1, false,
                                 {packCustomerCategory, unpackCustomerCategory}}) {
    setObjectName("TCustomerCategoryListForm");
}
