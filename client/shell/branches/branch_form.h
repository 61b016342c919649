#pragma once
// 倉庫資料: one branch with its three document number prefixes and next
// numbers (purchase orders, sales orders, transfers). A next number that is
// not a whole number stops the save before anything is sent.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

class TBranchForm : public RecordDialog {
    Q_OBJECT
public:
    explicit TBranchForm(QWidget *owner);

    QLineEdit *name;
    QLineEdit *po;
    QLineEdit *poId;
    QLineEdit *so;
    QLineEdit *soId;
    QLineEdit *shift;
    QLineEdit *shiftId;
    QLineEdit *id;

    // Only after fieldsAccepted: the next numbers are whole numbers then.
    void getRecord(Branch &branch) const;
    void showRecord(const Branch &branch);
    // Enter in the name: every empty prefix takes the name.
    void nameKeyPress();

protected:
    bool fieldsAccepted() override;
};
