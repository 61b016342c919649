#include "client/shell/lists/record_dialog.h"

#include "client/shell/state/client_state.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/upper_case_edit.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/tab_order.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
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
    body->addStretch(1);

    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uSave = makeActionButton(this, "uSave", saveAction);
    uSave->setToolTip("儲存資料");
    cancelButton = makeActionButton(this, "cancelButton", cancelAction);
    for (QPushButton *button : {uSave, cancelButton}) {
        button->setAutoDefault(false);
        button->setMinimumSize(110, 36);
        buttons->addWidget(button);
    }
    body->addLayout(buttons);
}

void RecordDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) orderTabsByLayout(*this);
}

void RecordDialog::saveActionExecute() {
    if (fieldsAccepted()) done(mrOk);
}

void RecordDialog::cancelActionExecute() { done(mrCancel); }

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
    if (!name->text().trimmed().isEmpty()) return true;
    messageBox("請輸入名稱", this);
    name->setFocus();
    return false;
}
