#pragma once
// 信息列表: one page of the staff messages of a date range that concern the
// logged-in employee (optionally only those from or to him, optionally with
// a text), and the staff online now. From here the employee writes a message
// (to everybody, to a picked employee, or to an online one by a double
// click), views one, edits or deletes his own, answers another's and prints
// the page. The main window's message poll refreshes the list while it is
// open (ModuleWindow::refresh).
#include "client/shell/lists/paged_list_window.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class TEmpMsgForm;

class TEmpMsgListForm : public PagedListWindow {
    Q_OBJECT
public:
    explicit TEmpMsgListForm(QWidget *owner);

    QDateEdit *fromDate;
    QDateEdit *toDate;
    QLineEdit *message;
    QCheckBox *ownMsg;
    StringGridView *online;
    QAction *printAction;
    QPushButton *printButton;

    // "檢視 F3" and "刪除 F4" on the row at the top of the selection.
    void updateActionExecute();
    void deleteActionExecute();
    // Enter in `message`: a search from the first row; the text stays.
    void idKeyPress();
    void onlineDblClick();
    void printActionExecute();

protected:
    bool putListFields(ClientRequest &request) override;
    QStringList readRow(ServerReply &reply, const QString &first) override;
    void readAfterRows(ServerReply &reply) override;
    bool totalAloneIsEmpty() const override { return true; }
    bool selectsFirstRow() const override { return false; }
    void pageShown() override;
    void showEvent(QShowEvent *event) override;

    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;

private:
    // A new message or an answer: the window is shown until the insert
    // succeeds or the employee cancels; the stored message heads the page.
    void sendNewMessage(TEmpMsgForm &form);
    void addTopRow(std::int32_t oid, const TEmpMsgForm &form);
    void composeTo(std::int32_t receiver, const QString &name);

    std::vector<QStringList> onlineRows_;
};
