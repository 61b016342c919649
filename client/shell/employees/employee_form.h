#pragma once
// 員工資料: one employee with the login code and password, the home branch,
// the computer binding `hdsn` and the four rights check lists. Item i of a
// check list (top to bottom) is bit i of its rights word. A new dialog
// starts with the rights of the logged-in employee checked (every item for
// ADMIN); bits no check list shows are saved as they were read. Nobody may
// hand out a right they lack or edit an employee who holds one, and only
// ADMIN edits ADMIN: the save says "沒有權限." then, as the server would
// refuse it.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

#include <optional>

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

private:
    // The record shown for a change; none in a new dialog.
    std::optional<Employee> recordRead;

    // The rights words the record will carry.
    Employee rightsToSave() const;
};

// The rights word of a check list: bit i set when item i is checked, every
// bit beyond the list's items as in `stored`.
std::int32_t checkedBits(const QListWidget &list, std::int32_t stored = 0);
void checkBits(QListWidget &list, std::int32_t bits);
