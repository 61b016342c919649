/*
 * Provides the base of the modal record dialogs: F2, Esc and F1 actions, a form of labelled
 * fields, and a save and cancel row below it. Save closes with mrOk only after `fieldsAccepted`
 * agrees. Cancel, Esc and the close box all go through `mayLeave`. The first showing takes a
 * snapshot of every editable control through `entries()`. `mayLeave` compares a fresh snapshot
 * with it and asks before dropping typed changes, unless `beforeLeaving` decides first.
 */
#include "client/shell/lists/record_dialog.h"

#include "client/shell/state/client_state.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/upper_case_edit.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

RecordDialog::RecordDialog(QWidget *owner, const QString &caption, std::string helpPage)
    : QDialog(owner), helpPage_(std::move(helpPage)) {
    setWindowTitle(caption);

    saveAction = makeDialogAction(this, "saveAction", "儲存 F2", Qt::Key_F2);
    saveAction->setToolTip("儲存資料");
    cancelAction = makeDialogAction(this, "cancelAction", "取消 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(saveAction, &QAction::triggered, this, &RecordDialog::saveActionExecute);
    connect(cancelAction, &QAction::triggered, this, &RecordDialog::cancelActionExecute);
    connect(helpAction, &QAction::triggered, this, &RecordDialog::helpActionExecute);

    body = new QVBoxLayout(this);
    fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    body->addLayout(fields);
    // The stretch keeps the button row at the bottom when the dialog grows.
    body->addStretch(1);

    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uSave = makeActionButton(this, "uSave", saveAction);
    uSave->setToolTip("儲存資料");
    cancelButton = makeActionButton(this, "cancelButton", cancelAction);
    for (QPushButton *button : {uSave, cancelButton}) {
        // With auto-default off, Enter in a field does not press save or cancel.
        button->setAutoDefault(false);
        button->setMinimumSize(110, 36);
        buttons->addWidget(button);
    }
    body->addLayout(buttons);
}

void RecordDialog::saveActionExecute() {
    if (fieldsAccepted()) done(mrOk);
}

void RecordDialog::cancelActionExecute() {
    if (mayLeave()) done(mrCancel);
}

// `reject` is what Esc and the close box reach, so they too ask before dropping changes.
void RecordDialog::reject() {
    if (mayLeave()) QDialog::reject();
}

void RecordDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and do not re-chain the Tab order.
    if (!event->spontaneous()) orderTabsByLayout(*this);
    // Shown again after a refused or lost save, it keeps what was typed:
    // that is still unsaved.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Later showings keep this first snapshot, so changes typed before a failed save still count
    // as unsaved.
    shownEntries_ = entries();
}

QStringList RecordDialog::entries() const {
    QStringList values;
    // Values are grouped by widget type, so two snapshots compare position by position; this holds
    // only while the same children exist.
    for (const QLineEdit *edit : findChildren<QLineEdit *>()) values << edit->text();
    for (const QComboBox *box : findChildren<QComboBox *>()) values << QString::number(box->currentIndex());
    for (const QAbstractButton *button : findChildren<QAbstractButton *>())
        if (button->isCheckable()) values << (button->isChecked() ? "1" : "0");
    for (const QPlainTextEdit *edit : findChildren<QPlainTextEdit *>()) values << edit->toPlainText();
    for (const QTextEdit *edit : findChildren<QTextEdit *>()) values << edit->toPlainText();
    for (const QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *model = view->model();
        // Views without a model are skipped.
        if (!model) continue;
        // A tick (an employee's rights) is as much a change as a text.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                values << model->data(model->index(row, column)).toString()
                       << model->data(model->index(row, column), Qt::CheckStateRole).toString();
    }
    return values;
}

bool RecordDialog::mayLeave() {
    // Without `beforeLeaving`, the usual check applies.
    const Leaving leaving = beforeLeaving ? beforeLeaving() : Leaving::asUsual;
    // Any other answer decides alone: the dialog leaves unless the answer is `stay`.
    if (leaving != Leaving::asUsual) return leaving != Leaving::stay;
    const bool savable = saveAction->isEnabled() && !uSave->isHidden();
    // Nothing can be lost when save is disabled or hidden, when the dialog is not visible, or when
    // the entries match the snapshot, so the dialog leaves without asking.
    if (!savable || !isVisible() || entries() == shownEntries_) return true;
    return yesNoBox("資料還未儲存, 離開嗎?", this);
}

void RecordDialog::helpActionExecute() { openHelpPage(QString::fromStdString(clientState().workingFolder.string()), QString::fromStdString(helpPage_)); }

QLineEdit *RecordDialog::addEdit(const char *name, const QString &label, bool upperCase) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(260);
    if (upperCase) keepUpperCase(edit);
    fields->addRow(label, edit);
    return edit;
}

bool RecordDialog::nameGiven(QLineEdit *name) {
    // Trimming makes a name made only of spaces count as empty.
    if (!name->text().trimmed().isEmpty()) return true;
    messageBox("請輸入名稱", this);
    name->setFocus();
    return false;
}
