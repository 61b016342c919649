#pragma once
// "貨品表格": one product's fields and, per branch, its stock there and the
// branch's minimum stock, the one per-branch value the employee edits (a
// click on the "最低存量" title fills every branch at once). The product list
// opens it empty for an insert or filled for an update, and sends every
// request; the dialog only checks its fields. 上行 F3 and 下行 F4 close it
// with mrYes and mrNo for the list to step to the neighbouring row.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

// One row of the branch grid.
struct ProductBranchRow {
    std::int32_t branch = 0;
    std::string name;
    std::int32_t quantity = 0;
    std::int32_t bound = 0;
};

class TProductForm : public RecordDialog {
    Q_OBJECT
public:
    explicit TProductForm(QWidget *owner);

    QComboBox *category;
    QLineEdit *barcode;
    QCheckBox *printBarcode;
    QLineEdit *name;
    QLineEdit *description1;
    QLineEdit *description2;
    QLineEdit *purchaseCost;
    QLineEdit *id;
    QLineEdit *lastUpdate;
    QLineEdit *employee;
    QLineEdit *quantity;
    QLineEdit *averageCost;
    QLineEdit *totalCost;
    QTableWidget *grid;
    QLabel *note;

    QAction *printAction;
    QAction *prevAction;
    QAction *nextAction;
    QPushButton *printButton;
    QPushButton *previousButton;
    QPushButton *nextButton;

    // The dialog's fields into the record; `category` is the combo's item
    // index, which the list maps to an oid.
    void getRecord(Product &product) const;
    // The record's fields into the dialog, with the name of the employee who
    // changed it last (Get "Employee"; throws ConnectionLost). The category
    // combo is left to the list.
    void showRecord(const Product &product);

    // The dialog then grows, as far as the screen lets it, to show them all.
    void setBranchRows(const std::vector<ProductBranchRow> &rows);
    // The branch grid as sent (branch, bound, quantity), once the save has
    // accepted its cells.
    std::vector<BranchInfo> branchRows() const;

    void printActionExecute();
    void prevActionExecute();
    void nextActionExecute();
    // A press on the "最低存量" title: one answer for every branch.
    void gridMouseDown(int column);

protected:
    bool fieldsAccepted() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The first branch row whose minimum stock is not a whole number; 0
    // when every one is.
    int badBoundRow() const;
    void fitBranchRows();
};
