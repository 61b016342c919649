/*
 * Builds the employee dialog: text fields, a branch combo the list fills, and four rights lists,
 * with conversions between check states and rights words. showRecord remembers the record read, so
 * rightsToSave keeps the bits no list shows and the rights checks in fieldsAccepted can compare
 * the old record with the new one; a new dialog has no record read. The list calls showRecord for
 * an update, then fieldsAccepted, then getRecord, and sets the branch itself.
 */
#include "client/shell/employees/employee_form.h"

#include "client/shell/listlogic/field_checks.h"
#include "client/shell/state/client_state.h"
#include "common/records/rights_held.h"
#include "common/widgets/dialogs.h"
#include "common/records/login_limits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Every item starts checked and enabled; the constructor then replaces the checks with the
// logged-in employee's rights. The fixed height leaves room for eight rows of 22 pixels.
QListWidget *makeRights(QWidget *parent, const char *name, const QStringList &items) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    list->setFixedSize(120, 8 * 22);
    return list;
}

}  // namespace

std::int32_t checkedBits(const QListWidget &list, std::int32_t stored) {
    // Example: 6 items give the mask (1 << 6) - 1 = 0x3F; a stored word 0x1C5 keeps 0x1C0 and the
    // low six bits come from the checks.
    const std::int32_t shown = static_cast<std::int32_t>((1u << list.count()) - 1);
    std::int32_t bits = stored & ~shown;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) bits |= 1 << i;
    return bits;
}

void checkBits(QListWidget &list, std::int32_t bits) {
    // Item i takes bit i; bits beyond the item count are ignored.
    for (int i = 0; i < list.count(); ++i) list.item(i)->setCheckState((bits >> i) & 1 ? Qt::Checked : Qt::Unchecked);
}

TEmployeeForm::TEmployeeForm(QWidget *owner) : RecordDialog(owner, "員工資料", "client_help/setting.htm") {
    id = addEdit("id", "登入編號:", true);
    password = addEdit("password", "登入密碼:", true);
    id->setMaxLength(maxEmployeeIdLength);
    password->setMaxLength(maxPasswordLength);
    password->setEchoMode(QLineEdit::Password);
    name = addEdit("name", "員工名稱:");
    telephone = addEdit("telephone", "聯絡電話:");
    hdsn = addEdit("hdsn", "硬碟編號:", true);
    // A new employee starts bound to no computer, 0.
    hdsn->setText("0");
    // Left empty here; the list copies its branch items in and maps the chosen index back to an
    // oid.
    branch = new QComboBox(this);
    branch->setObjectName("branch");
    fields->addRow("倉庫:", branch);
    remark = new QPlainTextEdit(this);
    remark->setObjectName("remark");
    remark->setFixedHeight(60);
    // Tab leaves the remark box instead of typing a tab character.
    remark->setTabChangesFocus(true);
    fields->addRow("備註:", remark);
    email = addEdit("email", "電郵:");

    // Item order fixes each label's bit, and the lists differ: 貨品管理 is bit 4 in permission, bit 3
    // in insert and delete, and bit 0 in update. Reordering an item changes what every stored word
    // means.
    permission = makeRights(this, "permission",
                            {"登入系統", "入貨管理", "出貨管理", "調貨管理", "貨品管理", "客戶管理", "供應商管理", "進階管理"});
    insertPermission = makeRights(this, "insertPermission",
                                  {"入貨管理", "出貨管理", "調貨管理", "貨品管理", "客戶管理", "供應商管理"});
    updatePermission =
        makeRights(this, "updatePermission", {"貨品管理", "客戶管理", "供應商管理", "入貨管理", "出貨管理"});
    deletePermission = makeRights(this, "deletePermission",
                                  {"入貨管理", "出貨管理", "調貨管理", "貨品管理", "客戶管理", "供應商管理"});
    auto *rights = new QGridLayout;
    const std::pair<const char *, QListWidget *> lists[] = {
        {"使用", permission}, {"加入", insertPermission}, {"更改", updatePermission}, {"刪除/注消", deletePermission}};
    for (int i = 0; i < 4; ++i) {
        rights->addWidget(new QLabel(lists[i].first, this), 0, i);
        rights->addWidget(lists[i].second, 1, i);
    }
    fields->addRow("權限:", rights);
    auto *note = new QLabel("註: 硬碟編號是員工可以登入的硬碟編號, 0 代表任何電腦可以登入.", this);
    note->setWordWrap(true);
    body->insertWidget(1, note);
    // A new dialog offers the logged-in employee's own rights; showRecord replaces these for an
    // update.
    const Employee &current = clientState().currentEmployee;
    checkBits(*permission, current.permission);
    checkBits(*insertPermission, current.insertPermission);
    checkBits(*updatePermission, current.updatePermission);
    checkBits(*deletePermission, current.deletePermission);
    id->setFocus();
}

bool TEmployeeForm::fieldsAccepted() {
    // The code is trimmed only for this check; getRecord saves it untrimmed.
    if (id->text().trimmed().isEmpty()) {
        messageBox("請輸入編號", this);
        id->setFocus();
        return false;
    }
    if (!nameGiven(name)) return false;
    if (!readWholeNumber(hdsn->text().toStdString())) {
        messageBox("硬碟編號必須是數字.", this);
        hdsn->setFocus();
        return false;
    }
    // Only the rights and the code are filled in, which is what the two checks below compare.
    Employee changed = rightsToSave();
    changed.id = id->text().toStdString();
    // A new employee passes no record read, so the checks see nothing to compare against.
    if (takesAdministratorLookAlike(recordRead ? &*recordRead : nullptr, changed)) {
        messageBox("編號 ADMIN 只屬於系統管理員.", this);
        id->setFocus();
        return false;
    }
    // No box takes the focus, as the refusal concerns the rights as a whole.
    if (!mayStoreEmployee(clientState().currentEmployee, recordRead ? &*recordRead : nullptr, changed)) {
        messageBox("沒有權限.", this);
        return false;
    }
    return true;
}

Employee TEmployeeForm::rightsToSave() const {
    // With no record read, a default Employee supplies the bits beyond each list's items.
    const Employee read = recordRead.value_or(Employee{});
    Employee rights;
    rights.permission = checkedBits(*permission, read.permission);
    rights.insertPermission = checkedBits(*insertPermission, read.insertPermission);
    rights.updatePermission = checkedBits(*updatePermission, read.updatePermission);
    rights.deletePermission = checkedBits(*deletePermission, read.deletePermission);
    return rights;
}

void TEmployeeForm::getRecord(Employee &employee) const {
    employee.id = id->text().toStdString();
    employee.name = name->text().toStdString();
    employee.password = password->text().toStdString();
    employee.remark = remark->toPlainText().toStdString();
    employee.email = email->text().toStdString();
    employee.telephone = telephone->text().toStdString();
    employee.hdsn = readWholeNumber(hdsn->text().toStdString()).value_or(0);
    employee.version = version;
    // Goes through rightsToSave so bits no list shows keep their stored values; the branch is left
    // to the list.
    const Employee rights = rightsToSave();
    employee.permission = rights.permission;
    employee.insertPermission = rights.insertPermission;
    employee.updatePermission = rights.updatePermission;
    employee.deletePermission = rights.deletePermission;
}

void TEmployeeForm::showRecord(const Employee &employee) {
    id->setText(QString::fromStdString(employee.id));
    name->setText(QString::fromStdString(employee.name));
    password->setText(QString::fromStdString(employee.password));
    remark->setPlainText(QString::fromStdString(employee.remark));
    email->setText(QString::fromStdString(employee.email));
    telephone->setText(QString::fromStdString(employee.telephone));
    hdsn->setText(QString::number(employee.hdsn));
    version = employee.version;
    // Remembered for rightsToSave and for the rights checks in fieldsAccepted.
    recordRead = employee;
    checkBits(*permission, employee.permission);
    checkBits(*insertPermission, employee.insertPermission);
    checkBits(*updatePermission, employee.updatePermission);
    checkBits(*deletePermission, employee.deletePermission);
}
