#pragma once
// "貨品列表": the client's one list of products, made by the main window after
// login and kept until it closes. With its action panel shown it manages
// products (search, pages, insert, change, delete, import, print); with the
// panel hidden it is the picker of the document, report and message windows.
#include "client/shell/lists/paged_list_window.h"
#include "client/shell/modules/module_window.h"
#include "client/shell/productlogic/product_import.h"
#include "client/shell/productlogic/product_requests.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class TProductForm;

class TProductListForm : public PagedListWindow, public ProductListWindow {
    Q_OBJECT
public:
    explicit TProductListForm(QWidget *owner);

    // Oids of the categories in the order of the `category` combo: entry k
    // belongs to item k + 1 (item 0 is "所有").
    std::vector<std::int32_t> categoryOids;

    QPushButton *ImportButton;
    QPushButton *printButton;
    QComboBox *category;
    QLineEdit *id;
    QLineEdit *name;
    QComboBox *display;

    // ModuleWindow and ProductListWindow
    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    void refresh() override { refreshList(); }
    void setPickerMode(bool picker) override;
    std::int32_t branchParameter() const override { return branch; }
    // Another warehouse is another selection: the next load starts at its
    // first page.
    void setBranchParameter(std::int32_t branchOid) override;
    void setCategories(const std::vector<std::int32_t> &oids, const std::vector<std::string> &names) override;

    // The document windows' product cell: the products whose code holds
    // `code`; a single one is taken at once, otherwise the list is shown as
    // a picker. The chosen row (oid, code, barcode, name, cost, quantity),
    // or nothing when the employee cancelled or nothing matched.
    std::optional<QStringList> pickByCode(const QString &code);
    // The purchase-order window's "加入貨品": the insert of management mode,
    // run from picker mode. False when the employee may not insert products.
    bool insertForDocument();

    void searchKeyPress();
    void printButtonClick();
    void ImportButtonClick();
    // The import of a file already chosen.
    void importFile(const QString &file);

protected:
    // A page that could not be read (a lost connection, after its message)
    // leaves an empty list, never the rows of another search.
    void loadPage(std::int32_t start) override;
    bool putListFields(ClientRequest &request) override;
    void pageShown() override;
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    void showEvent(QShowEvent *event) override;

private:
    // Fills the dialog's categories (and preselects the list's) and its
    // branch rows; false when the connection was lost.
    void copyCategories(TProductForm &dialog) const;
    void selectCategory(TProductForm &dialog, std::int32_t oid) const;
    // What the employee is told when the server refused a new product.
    QString insertRefusalText(const ChangeReply &reply, const std::string &barcode);
    // The dialog's record with its category mapped to an oid.
    Product dialogRecord(const TProductForm &dialog) const;
    // One showing of the update dialog for `row`: how it closed.
    int editRow(int row);
    void appendCategories(const ProductCategories &categories);
    ProductCategories currentCategories() const;

    std::int32_t branch = 0;  // the List request's branch field (`branchParameter`)
    bool pageLoaded = false;
};

// Registers the product list with the main window's module registry.
void registerProductWindows();
