/*
 * Builds the branch dialog's fields, fills empty document prefixes from the name, checks the three
 * next numbers before a save, and copies between the fields and a Branch record. The list window
 * shows an existing branch with showRecord, then on save calls fieldsAccepted and only after it
 * getRecord. The version read by showRecord stays in the dialog and goes back unchanged with the
 * record.
 */
#include "client/shell/branches/branch_form.h"

#include "client/shell/listlogic/field_checks.h"
#include "common/widgets/dialogs.h"

#include <QFormLayout>
#include <QLineEdit>

TBranchForm::TBranchForm(QWidget *owner) : RecordDialog(owner, "倉庫資料", "client_help/setting.htm") {
    name = addEdit("name", "倉庫名稱:");
    po = addEdit("po", "入貨字串:", true);
    poId = addEdit("poId", "入貨編號:");
    so = addEdit("so", "出貨字串:", true);
    soId = addEdit("soId", "出貨編號:");
    shift = addEdit("shift", "調貨字串:", true);
    shiftId = addEdit("shiftId", "調貨編號:");
    id = addEdit("id", "倉庫編號:", true);
    // A new branch starts each next number at 10000; showRecord overwrites these for an existing
    // branch.
    for (QLineEdit *number : {poId, soId, shiftId}) number->setText("10000");
    connect(name, &QLineEdit::returnPressed, this, &TBranchForm::nameKeyPress);
    name->setFocus();
}

// Only empty prefixes are filled, so a prefix typed before Enter is kept: name "North" with so
// already "S" leaves so as "S" and sets po and shift to "North".
void TBranchForm::nameKeyPress() {
    for (QLineEdit *prefix : {po, so, shift})
        if (prefix->text().isEmpty()) prefix->setText(name->text());
}

bool TBranchForm::fieldsAccepted() {
    if (!nameGiven(name)) return false;
    const std::pair<QLineEdit *, const char *> numbers[] = {
        {poId, "入貨編號"}, {soId, "出貨編號"}, {shiftId, "調貨編號"}};
    for (const auto &[box, label] : numbers) {
        // readWholeNumber gives an empty optional for text that is not a whole number; the first
        // failing box gets the message and the focus, and the boxes after it are not checked.
        if (readWholeNumber(box->text().toStdString())) continue;
        messageBox(QString(label) + "必須是數字.", this);
        box->setFocus();
        return false;
    }
    return true;
}

void TBranchForm::getRecord(Branch &branch) const {
    branch.id = id->text().toStdString();
    branch.name = name->text().toStdString();
    branch.po = po->text().toStdString();
    branch.so = so->text().toStdString();
    branch.shift = shift->text().toStdString();
    // The value_or(0) fallback is reached only if getRecord runs without a passing fieldsAccepted.
    branch.poId = readWholeNumber(poId->text().toStdString()).value_or(0);
    branch.soId = readWholeNumber(soId->text().toStdString()).value_or(0);
    branch.shiftId = readWholeNumber(shiftId->text().toStdString()).value_or(0);
    // Sends back the version showRecord read, which the update flow's version-error message
    // depends on.
    branch.version = version;
}

void TBranchForm::showRecord(const Branch &branch) {
    id->setText(QString::fromStdString(branch.id));
    name->setText(QString::fromStdString(branch.name));
    po->setText(QString::fromStdString(branch.po));
    so->setText(QString::fromStdString(branch.so));
    shift->setText(QString::fromStdString(branch.shift));
    poId->setText(QString::number(branch.poId));
    soId->setText(QString::number(branch.soId));
    shiftId->setText(QString::number(branch.shiftId));
    version = branch.version;
}
