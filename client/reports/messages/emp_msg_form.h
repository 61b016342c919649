#pragma once
// 員工信息: one staff message, new, shown, edited or answered. The list
// window that opens it sends every request; the window checks only that the
// text is not empty. "選擇員工" picks the receiver from the employee list.
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

class QDateTimeEdit;
class QPlainTextEdit;

class TEmpMsgForm : public RecordDialog {
    Q_OBJECT
public:
    explicit TEmpMsgForm(QWidget *owner);

    std::int32_t receiver = 0;  // Employee; 0 = everybody

    QDateTimeEdit *transDate;
    QLineEdit *transTime;
    QLineEdit *from;
    QLineEdit *to;
    QPlainTextEdit *message;
    QPushButton *searchButton;
    QPushButton *printButton;
    QPushButton *replyButton;
    QAction *printAction;

    // The message as the window holds it; the caller sets the sender.
    void getRecord(EmpMsg &record) const;
    void showRecord(const EmpMsg &record);
    // Shows `stamp` as the message's date and time.
    void setMessageTime(dbDateTime stamp);
    // Offers "回覆" in place of "儲存 F2" (another's message) or back.
    void setAnswering(bool offerReply);
    // Turns the shown message into an answer to its sender.
    void makeAnswer(const QString &senderName, std::int32_t sender);

    void searchButtonClick();
    void printActionExecute();
    void replyButtonClick();

protected:
    bool fieldsAccepted() override;
    void showEvent(QShowEvent *event) override;
};
