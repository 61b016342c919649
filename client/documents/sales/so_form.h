#pragma once
// "出貨單": one sales order entered, viewed or changed. The list window opens
// it, reads the record (getRecord) and the lines (saleLines) back and sends
// them. The window looks up the customer (尋找 F4, or Enter in an empty
// customer box), the products and barcodes ("BS": the average cost at
// `lookupBranch`, the price of a sale), loads the lines of a saved order,
// records goods received through the purchase-order window ("入貨") and
// prints a saved order as a delivery note.
//
// The customer box may be typed into, but only `customerRef` is saved: an
// order whose customer was not chosen is a walk-in sale ("街客").
#include "client/documents/document_window/document_window.h"
#include "client/documents/items/order_lines.h"
#include "common/records/document_records.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QStatusBar;

class TSOForm : public DocumentWindow {
    Q_OBJECT
public:
    explicit TSOForm(QWidget *owner);

    std::int32_t customerRef = 0;   // 0: walk-in customer
    std::int32_t lookupBranch = 0;  // the order's branch, key of the look-ups

    QLineEdit *customer;
    QPushButton *searchButton;
    QLineEdit *id;
    QDateTimeEdit *transDate;
    QComboBox *branch;
    QLineEdit *employee;
    QLineEdit *remark;
    // The customer's first three address lines, for the delivery note.
    QLineEdit *address1;
    QLineEdit *address2;
    QLineEdit *address3;
    QLabel *totalQuantity;
    QLabel *totalAmount;
    QPushButton *poButton;
    QStatusBar *statusBar;
    QAction *searchAction;
    QAction *barcodeAction;
    QAction *idAction;

    // remark, transDate and customer of the window; the caller fills the rest.
    void getRecord(SO &order) const;
    // A saved order's header and lines; these and showCustomer throw
    // ConnectionLost: the list opens the window only when the whole order
    // was read.
    void showRecord(const SO &order);
    void loadItems(std::int32_t orderOid);
    void showCustomer(std::int32_t customerOid);
    // No customer (a walk-in sale): the customer boxes empty.
    void clearCustomer();
    // The lines to send: product and quantity of every row holding a product.
    std::vector<SItem> saleLines() const;

    // A new order: the branch box holds the list's branches, locked on the
    // one the order is for, and the product picker shows that branch.
    // Returns its oid, 0 when there is no branch.
    std::int32_t lockNewOrderBranch(const QComboBox &listFilter);
    // A saved order: its branch alone, and the product picker on it.
    void showOrderBranch(const QComboBox &listFilter, std::int32_t branchOid);
    // Entry mode shows the save button; view mode hides it.
    void setEntryMode(bool entry);
    // A new order the server stored: its number, and view mode from now on.
    void showSaved(const QString &number);

    void searchActionExecute();
    void barcodeActionExecute();
    void idActionExecute();
    void poButtonClick();
    // The delivery note (view mode only).
    void printActionExecute();

protected:
    ItemLookup itemLookup() override;
    int takeProduct(int row, const QStringList &picked) override;
    void updateTotals() override;
    bool headerAccepted() override;
    void modeShown(bool entry) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::int32_t stockBranch() const override;
    QString documentNumber() const override;

private:
    // The product picker shows the quantity and average cost at `lookupBranch`.
    void pointProductPicker();
};
