#pragma once
// 員工資料: one employee with the login code and password, the home branch,
// the computer binding `hdsn` and the four rights check lists. Item i of a
// check list (top to bottom) is bit i of its rights word; a new dialog
// starts with every item checked.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;

class TEmployeeForm : public RecordDialog {
    Q_OBJECT
public:
    explicit TEmployeeForm(QWidget *owner);

    QLineEdit *id;
    QLineEdit *password;
    QLineEdit *name;
    QLineEdit *telephone;
    QLineEdit *hdsn;
    QComboBox *branch;
    QPlainTextEdit *remark;
    QLineEdit *email;
    QListWidget *permission;
    QListWidget *insertPermission;
    QListWidget *updatePermission;
    QListWidget *deletePermission;

    // Only after fieldsAccepted (hdsn is a whole number then). The branch is
    // set by the list.
    void getRecord(Employee &employee) const;
    void showRecord(const Employee &employee);

protected:
    bool fieldsAccepted() override;
};

// The rights word of a check list: bit i set when item i is checked.
std::int32_t checkedBits(const QListWidget &list);
void checkBits(QListWidget &list, std::int32_t bits);
