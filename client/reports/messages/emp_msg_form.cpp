/*
 * A dialog that shows, writes and answers one staff message. showRecord fills it from a record and
 * getRecord reads it back, with the receiver and version kept in members rather than in fields.
 * setAnswering switches between reading a received message, with a reply button, and writing one,
 * with save and the receiver picker. makeAnswer turns a shown message into a reply to its sender.
 * The reply button only closes the dialog with mrOk, leaving what follows to the caller.
 */
#include "client/reports/messages/emp_msg_form.h"

#include "client/reports/messagelogic/message_texts.h"
#include "client/shell/employees/employee_list_form.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_text.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/small_screen.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

namespace {

QLineEdit *readOnlyEdit(QWidget *parent, const char *name) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // Display-only fields are kept out of the tab order.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

}  // namespace

TEmpMsgForm::TEmpMsgForm(QWidget *owner) : RecordDialog(owner, "員工信息", "client_help/message.htm") {
    setObjectName("TEmpMsgForm");
    uSave->setObjectName("saveButton");

    transDate = new QDateTimeEdit(this);
    transDate->setObjectName("transDate");
    transDate->setDisplayFormat(datePattern);
    // The date cannot be edited; only setMessageTime changes it.
    transDate->setEnabled(false);
    transTime = readOnlyEdit(this, "transTime");
    transTime->setFixedWidth(70);
    auto *when = new QHBoxLayout;
    when->addWidget(transDate);
    when->addWidget(transTime);
    when->addStretch(1);
    fields->addRow("日期:", when);

    from = readOnlyEdit(this, "from");
    fields->addRow("由員工:", from);
    to = readOnlyEdit(this, "to");
    // The receiver text starts as 所有; picking an employee or answering replaces it.
    to->setText("所有");
    searchButton = new QPushButton("選擇員工", this);
    searchButton->setObjectName("searchButton");
    searchButton->setAutoDefault(false);
    auto *receiverRow = new QHBoxLayout;
    receiverRow->addWidget(to, 1);
    receiverRow->addWidget(searchButton);
    fields->addRow("至員工:", receiverRow);

    message = new QPlainTextEdit(this);
    message->setObjectName("message");
    message->setMinimumSize(460, 200);
    message->setTabChangesFocus(true);
    fields->addRow("信息:", message);

    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    printButton = makeActionButton(this, "printButton", printAction);
    replyButton = new QPushButton("回覆", this);
    replyButton->setObjectName("replyButton");
    for (QPushButton *button : {printButton, replyButton}) {
        button->setAutoDefault(false);
        button->setMinimumSize(110, 36);
    }
    // Insert positions count the buttons already in the row, so the reply button must go in before
    // the print button is placed.
    buttons->insertWidget(1, replyButton);
    buttons->insertWidget(3, printButton);
    // The reply button shows only after setAnswering(true).
    replyButton->hide();

    connect(searchButton, &QPushButton::clicked, this, &TEmpMsgForm::searchButtonClick);
    connect(printAction, &QAction::triggered, this, &TEmpMsgForm::printActionExecute);
    connect(replyButton, &QPushButton::clicked, this, &TEmpMsgForm::replyButtonClick);

    setMessageTime(currentDateTime());
    message->setFocus();
}

void TEmpMsgForm::setMessageTime(dbDateTime stamp) {
    // Without a zone, fromSecsSinceEpoch gives local time.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(stamp);
    transDate->setDateTime(time);
    transTime->setText(time.toString("HH:mm"));
}

void TEmpMsgForm::getRecord(EmpMsg &record) const {
    record.message = message->toPlainText().toStdString();
    record.transDate = dbDateTime(transDate->dateTime().toSecsSinceEpoch());
    record.to = receiver;
    // version is the one from the last showRecord; editing does not change it.
    record.version = version;
}

void TEmpMsgForm::showRecord(const EmpMsg &record) {
    setMessageTime(record.transDate);
    message->setPlainText(QString::fromStdString(record.message));
    receiver = record.to;
    version = record.version;
}

void TEmpMsgForm::setAnswering(bool offerReply) {
    uSave->setVisible(!offerReply);
    searchButton->setVisible(!offerReply);
    replyButton->setVisible(offerReply);
    message->setReadOnly(offerReply);
}

void TEmpMsgForm::makeAnswer(const QString &senderName, std::int32_t sender) {
    setMessageTime(currentDateTime());
    from->setText(QString::fromStdString(clientState().employeeDisplayName));
    to->setText(senderName);
    receiver = sender;
    // The original text is read before setPlainText replaces it; replyText puts the separator line
    // and the reply heading above it.
    message->setPlainText(
        QString::fromStdString(replyText(senderName.toStdString(), message->toPlainText().toStdString())));
    QTextCursor start = message->textCursor();
    // The cursor moves to the start so that typing goes above the quoted message.
    start.movePosition(QTextCursor::Start);
    message->setTextCursor(start);
    // Makes the answer editable and brings back save and the receiver picker.
    setAnswering(false);
    message->setFocus();
}

bool TEmpMsgForm::fieldsAccepted() {
    // F2 saves only while the save button is offered.
    if (uSave->isHidden()) return false;
    // A message of only blanks counts as empty.
    if (!message->toPlainText().trimmed().isEmpty()) return true;
    messageBox("請輸入信息.", this);
    message->setFocus();
    return false;
}

void TEmpMsgForm::showEvent(QShowEvent *event) {
    RecordDialog::showEvent(event);
    // Spontaneous show events, which come from the window system, are skipped, so this set-up runs
    // only when the program shows the dialog.
    if (event->spontaneous()) return;
    searchButton->setVisible(!uSave->isHidden());
    // The print button is always there, so the window is left rather than cancelled.
    cancelButton->setText("退出");
    maximiseOnSmallScreen(this);
}

void TEmpMsgForm::searchButtonClick() {
    TEmployeeListForm picker(this);
    picker.setConnection(connection);
    picker.actionPanel->hide();
    if (picker.exec() != mrOk) return;
    const int row = picker.topSelectedRow();
    // Row 0 is the picker's header, so only rows from 1 on pick an employee.
    if (row <= 0) return;
    receiver = picker.rowOid(row);
    to->setText(picker.cellText(row, 3));
}

void TEmpMsgForm::printActionExecute() {
    TPrintPreviewForm preview(this);
    preview.printTitle(QString::fromStdString(clientState().companyName), "員工信息", "");
    // A long message runs onto further pages; each names its sender and time.
    const QString sent = QString::fromStdString(dateMinuteText(dbDateTime(transDate->dateTime().toSecsSinceEpoch())));
    preview.document().setRunningHead(QString("員工信息  %1  %2").arg(from->text().trimmed(), sent));
    preview.printForm(this, 30, 120);
    preview.exec();
}

void TEmpMsgForm::replyButtonClick() { done(mrOk); }
