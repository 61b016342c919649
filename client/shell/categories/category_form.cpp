/*
 * Shared dialog for a category's name and code; the two subclasses only set caption and labels and
 * map ProductCategory or CustomerCategory through the same templates. The list shows a record with
 * showRecord, then on save calls fieldsAccepted and getRecord.
 */
#include "client/shell/categories/category_form.h"

#include <QLineEdit>

CategoryForm::CategoryForm(QWidget *owner, const QString &caption, const QString &nameLabel,
                           const QString &idLabel, std::string helpPage)
    : RecordDialog(owner, caption, std::move(helpPage)) {
    name = addEdit("name", nameLabel);
    id = addEdit("id", idLabel, true);
    name->setFocus();
}

// Only the name is checked; an empty code passes, which suits a new category whose code box the
// list disables.
bool CategoryForm::fieldsAccepted() { return nameGiven(name); }

// Defined in this file, so only the two subclasses below instantiate it; any record with id, name
// and version members fits.
template <class Category>
void CategoryForm::getCategory(Category &category) const {
    category.id = id->text().toStdString();
    category.name = name->text().toStdString();
    category.version = version;
}

template <class Category>
void CategoryForm::showCategory(const Category &category) {
    id->setText(QString::fromStdString(category.id));
    name->setText(QString::fromStdString(category.name));
    version = category.version;
}

TProductCategoryForm::TProductCategoryForm(QWidget *owner)
    : CategoryForm(owner, "貨品類別資料", "貨品類別名稱:", "貨品類別編號:", "client_help/setting.htm") {}

void TProductCategoryForm::getRecord(ProductCategory &category) const { getCategory(category); }

void TProductCategoryForm::showRecord(const ProductCategory &category) { showCategory(category); }

TCustomerCategoryForm::TCustomerCategoryForm(QWidget *owner)
    : CategoryForm(owner, "客戶類別資料", "客戶類別名稱:", "客戶類別編號:", "client_help/setting.htm") {}

void TCustomerCategoryForm::getRecord(CustomerCategory &category) const { getCategory(category); }

void TCustomerCategoryForm::showRecord(const CustomerCategory &category) { showCategory(category); }
