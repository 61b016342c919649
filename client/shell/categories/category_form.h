#pragma once
// The dialogs that edit one product category or one customer category: a
// name (first in tab order) and an upper-case code. A new category's code
// is numbered by the server, so its list disables the code box.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

class QLineEdit;

class CategoryForm : public RecordDialog {
    Q_OBJECT
public:
    QLineEdit *name;
    QLineEdit *id;

protected:
    CategoryForm(QWidget *owner, const QString &caption, const QString &nameLabel, const QString &idLabel,
                 std::string helpPage);
    bool fieldsAccepted() override;

    // The texts as they stand (not trimmed) and the dialog's version; the
    // oid stays as it was.
    template <class Category>
    void getCategory(Category &category) const;
    template <class Category>
    void showCategory(const Category &category);
};

class TProductCategoryForm : public CategoryForm {
    Q_OBJECT
public:
    explicit TProductCategoryForm(QWidget *owner);
    void getRecord(ProductCategory &category) const;
    void showRecord(const ProductCategory &category);
};

class TCustomerCategoryForm : public CategoryForm {
    Q_OBJECT
public:
    explicit TCustomerCategoryForm(QWidget *owner);
    void getRecord(CustomerCategory &category) const;
    void showRecord(const CustomerCategory &category);
};
