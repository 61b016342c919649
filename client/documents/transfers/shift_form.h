#pragma once
// "調貨單": one transfer, entered or shown. The sending branch (`from`) is
// preselected and locked by the list; the receiving branch (`to`) is the
// user's choice and locks as soon as the first line is entered. Lines merge
// by product alone; "售價" is the line's value at average cost, worked out
// once when the line is made and never sent. The list window sends the
// transfer; the window only looks things up and checks its contents.
#include "client/documents/document_window/document_window.h"
#include "client/documents/transfer_logic/transfer_checks.h"
#include "common/records/document_records.h"

class QDateTimeEdit;

class TShiftForm : public DocumentWindow {
    Q_OBJECT
public:
    explicit TShiftForm(QWidget *owner);

    QLineEdit *id;
    QDateTimeEdit *transDate;
    QLineEdit *employee;
    QComboBox *from;
    QComboBox *to;
    QLabel *totalQuantity;

    // Fills `id` (0 while the box is blank) and `transDate` of the record.
    void getRecord(Shift &transfer) const;
    // The date, the number and the employee's name (Get "Employee") of a
    // saved transfer.
    void showRecord(const Shift &transfer);
    // The lines of a saved transfer, with each product's current average cost.
    void loadItems(std::int32_t oid);
    // The lines to send once the window closed with OK.
    std::vector<ShItem> transferItems() const;

    // The two branch boxes as the checks see them.
    BranchBoxes branchBoxes() const;

protected:
    ItemLookup itemLookup() override;
    int takeProduct(int row, const QStringList &picked) override;
    void updateTotals() override;
    bool headerAccepted() override;
    bool entryAllowed(EntrySource source) override;
    void modeShown(bool entry) override;
    std::int32_t stockBranch() const override;
    QString documentNumber() const override;
};
