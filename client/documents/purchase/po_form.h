#pragma once
// "入貨單": one purchase order entered, viewed or changed. The list window
// opens it, reads the record (getRecord) and the lines (savedLines) back and
// sends them; the window itself looks up the supplier, the employee, the
// products and barcodes ("BP": the last purchase price at `lookupBranch`),
// loads the lines of a saved order, prints it and prints labels for it.
#include "client/documents/document_window/document_window.h"
#include "common/records/document_records.h"

#include <cstdint>

class QComboBox;
class QDateTimeEdit;

class TPOForm : public DocumentWindow {
    Q_OBJECT
public:
    explicit TPOForm(QWidget *owner);

    std::int32_t supplierRef = 0;   // 0 until a supplier is chosen
    std::int32_t lookupBranch = 0;  // the order's branch, key of the barcode look-ups

    QLineEdit *supplier;
    QPushButton *searchButton;
    QLineEdit *id;
    QDateTimeEdit *transDate;
    QComboBox *branch;
    QLineEdit *employee;
    QLineEdit *remark;   // the supplier's delivery-note number
    QLineEdit *remark2;
    QPushButton *insertProductButton;
    QPushButton *barcodeButton;
    QLabel *totalQuantity;
    QLabel *totalAmount;

    // transDate, supplier, remark and remark2 of the window; the caller
    // fills the rest.
    void getRecord(PO &order) const;
    // The header of a saved order: remarks, date, supplier and employee
    // names. It, loadItems and showSupplier throw ConnectionLost: the list
    // opens the window only when the whole order was read.
    void showRecord(const PO &order);
    void loadItems(std::int32_t orderOid);
    void showSupplier(std::int32_t supplierOid);

    void searchButtonClick();
    void insertProductButtonClick();
    void barcodeButtonClick();

protected:
    ItemLookup itemLookup() override;
    int takeProduct(int row, const QStringList &picked) override;
    void updateTotals() override;
    bool headerAccepted() override;
    void modeShown(bool entry) override;
    std::int32_t stockBranch() const override;
    QString documentNumber() const override;
};
