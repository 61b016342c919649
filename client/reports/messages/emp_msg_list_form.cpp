/*
 * Lists one page of staff messages and, beside them, the staff online, and opens TEmpMsgForm to
 * write, view, edit or answer a message. PagedListWindow drives each page: putListFields writes
 * the filters, readRow reads each message row, readAfterRows keeps the online employees in
 * onlineRows_, and pageShown copies them into the `online` grid. Every insert, update and delete
 * goes through the `messages` table with the logged-in employee's oid from self() as the sender.
 * View and delete are rebound to this class's own handlers, and new messages and answers both end
 * in sendNewMessage.
 */
#include "client/reports/messages/emp_msg_list_form.h"

#include "client/reports/messagelogic/message_texts.h"
#include "client/reports/messages/emp_msg_form.h"
#include "client/shell/listlogic/date_range.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/wire/employee_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The table name, pack/unpack functions and field label used by every get, insert, update and
// delete request in this window.
const MasterTable<EmpMsg> messages{"EmpMsg", {packEmpMsg, unpackEmpMsg}, "信息"};

// The logged-in employee's oid, read fresh on each call: the sender of every stored message and
// the person the list filter is about.
std::int32_t self() { return clientState().currentEmployee.oid; }

}  // namespace

TEmpMsgListForm::TEmpMsgListForm(QWidget *owner)
    : PagedListWindow(owner, "信息列表", "client_help/message.htm", "EmpMsg",
                      {{"ID", StringGridModel::keyColumnWidth},
                       {"日期", 80},
                       {"由員工", 100},
                       {"至員工", 100},
                       {"信息", 460}},
                      {"上頁", "下頁"}) {
    setObjectName("TEmpMsgListForm");
    resize(980, 560);
    // The inherited update action only views another's message, so it is relabelled and its
    // separate button hidden.
    updateAction->setText("檢視 F3");
    updateAction->setToolTip("檢視信息");
    updateButton->hide();

    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    connect(printAction, &QAction::triggered, this, &TEmpMsgListForm::printActionExecute);
    printButton = makeActionButton(actionPanel, "printButton", printAction);
    printButton->setMinimumSize(100, 36);
    printButton->setAutoDefault(false);
    // Goes in at index 3 of the inherited action button row.
    actionButtons->insertWidget(3, printButton);

    // This list asks its own question when no row is selected.
    disconnect(updateAction, &QAction::triggered, this, nullptr);
    // Drops the base class's handlers before connecting these, so one key press does not run both.
    disconnect(deleteAction, &QAction::triggered, this, nullptr);
    connect(updateAction, &QAction::triggered, this, &TEmpMsgListForm::updateActionExecute);
    connect(deleteAction, &QAction::triggered, this, &TEmpMsgListForm::deleteActionExecute);

    // The list opens on the last three days up to now.
    const DateRange range = lastDays(currentDateTime(), 3);
    fromDate = makeDatePicker(searchPanel, "fromDate", range.from);
    toDate = makeDatePicker(searchPanel, "toDate", range.to);
    addSearchField("日期由", fromDate);
    addSearchField("至", toDate);
    message = addSearchEdit("message", "信息:", false, 120);
    // Enter in the text box searches at once; ticking ownMsg does the same.
    onEnter(message, [this] { idKeyPress(); });
    ownMsg = new QCheckBox("只列出自己有關的信息", searchPanel);
    ownMsg->setObjectName("ownMsg");
    connect(ownMsg, &QCheckBox::clicked, this, [this] { searchButtonClick(); });
    searchFields->addWidget(ownMsg);

    // The staff online, right of the messages.
    online = new StringGridView(this);
    online->setObjectName("online");
    online->setSortOnHeaderClick(false);
    online->grid().setHeader({"ID", "在線員工"});
    online->grid().setColumnWidth(0, StringGridModel::keyColumnWidth);
    online->grid().setColumnWidth(1, 100);
    online->setFixedWidth(140);
    connect(online, &StringGridView::rowActivated, this, [this](int) { onlineDblClick(); });
    // The message grid is taken out of the body and put back in a row with the online grid;
    // stretch 1 gives the messages all the spare width, and the online grid stays 140 pixels wide.
    body->removeWidget(grid);
    auto *grids = new QHBoxLayout;
    grids->addWidget(grid, 1);
    grids->addWidget(online);
    body->addLayout(grids, 1);
}

void TEmpMsgListForm::showEvent(QShowEvent *event) {
    PagedListWindow::showEvent(event);
    // Only a show made by the program refreshes; a spontaneous one from the window system, such as
    // a restore, does not.
    if (!event->spontaneous()) refreshList();
}

bool TEmpMsgListForm::putListFields(ClientRequest &request) {
    // The sign of the employee oid carries the "only my messages" choice: employee 12 is sent as
    // -12 when ownMsg is ticked and as 12 otherwise.
    request.putInt32(ownMsg->isChecked() ? -self() : self());
    // The range covers the whole of both days, from the start of fromDate to the end of toDate.
    request.putInt32(startOfDay(stampOfDate(fromDate->date())));
    request.putInt32(endOfDay(stampOfDate(toDate->date())));
    request.putText(messageCondition(message->text().toStdString()), "信息");
    // Never refuses, so a search always goes out, even with an empty text.
    return true;
}

QStringList TEmpMsgListForm::readRow(ServerReply &reply, const QString &first) {
    QStringList row{first, shortDateText(reply.getInt32())};
    // Column 0 is the ID and column 1 the date stamp; each later column is one text. With the five
    // columns here that is three texts: from, to and message.
    for (int column = 2; column < rows().columns(); ++column) row << QString::fromStdString(reply.getText());
    return row;
}

void TEmpMsgListForm::readAfterRows(ServerReply &reply) {
    std::vector<OnlineEmployee> listed;
    // After the rows come oid/name text pairs, ending at the end of the reply or at an empty oid.
    while (!reply.atEnd()) {
        OnlineEmployee employee;
        employee.oid = reply.getText();
        if (employee.oid.empty()) break;
        employee.name = reply.getText();
        listed.push_back(std::move(employee));
    }
    onlineRows_.clear();
    // Keeps whatever othersOnline returns for the own oid. The rows are only stored here;
    // pageShown puts them on screen.
    for (const OnlineEmployee &employee : othersOnline(listed, self()))
        onlineRows_.push_back({QString::fromStdString(employee.oid), QString::fromStdString(employee.name)});
}

void TEmpMsgListForm::pageShown() {
    StringGridModel &staff = online->grid();
    {
        // The batch lasts until the closing brace, so the clear and all appends finish before the
        // selection is changed.
        StringGridModel::Batch batch(staff);
        staff.clearRows();
        for (const QStringList &row : onlineRows_) staff.appendRow(row);
    }
    online->clearSelection();
    // The first employee is row 1, because onlineDblClick also treats row 0 and below as no
    // employee. With no one online, nothing is selected.
    if (staff.rows() > 1) online->selectGridRow(1);
}

void TEmpMsgListForm::idKeyPress() { searchButtonClick(); }

// Receiver 0 means everybody.
void TEmpMsgListForm::insertRecord() { composeTo(0, "所有"); }

void TEmpMsgListForm::onlineDblClick() {
    const int row = online->selectedRow();
    // Row 0 or below is the header or no selection, so no message window opens.
    if (row <= 0) return;
    composeTo(online->selectedOid(), online->grid().cell(row, 1));
}

void TEmpMsgListForm::composeTo(std::int32_t receiver, const QString &name) {
    TEmpMsgForm form(this);
    // The form lends the list's connection, and the sender's name is shown from the client state.
    form.connection = connection;
    form.from->setText(QString::fromStdString(clientState().employeeDisplayName));
    form.receiver = receiver;
    form.to->setText(name);
    sendNewMessage(form);
}

void TEmpMsgListForm::sendNewMessage(TEmpMsgForm &form) {
    // editLoop keeps the form open until the lambda returns true. A failed insert returns false,
    // so the employee can change the text and try again.
    editLoop(form, [&] {
        EmpMsg record;
        form.getRecord(record);
        // Set after getRecord, which leaves the sender to its caller.
        record.from = self();
        const std::int32_t oid = insertMasterRecord(*connection, messages.name, record, messages.form, messages.field);
        // A negative oid means the insert failed.
        if (oid >= 0) {
            addTopRow(oid, form);
            return true;
        }
        messageBox("無法加入.", &form);
        return false;
    });
}

void TEmpMsgListForm::addTopRow(std::int32_t oid, const TEmpMsgForm &form) {
    // The row shows the date from the form's date editor, converted to a stamp in seconds, so no
    // reload is needed to show the new message.
    const dbDateTime sent = dbDateTime(form.transDate->dateTime().toSecsSinceEpoch());
    showStoredRow({QString::number(oid), shortDateText(sent), form.from->text(), form.to->text(),
                   form.message->toPlainText()});
}

void TEmpMsgListForm::updateActionExecute() {
    const int row = topSelectedRow();
    // Row 0 or below means nothing is selected.
    if (row <= 0) {
        messageBox("請先選擇資料.", this);
        return;
    }
    updateRecord(row);
}

void TEmpMsgListForm::deleteActionExecute() {
    const std::vector<int> selected = selectedRows();
    if (selected.empty()) {
        messageBox("請先選擇資料.", this);
        return;
    }
    deleteRecords(selected);
}

void TEmpMsgListForm::updateRecord(int row) {
    // The oid and the sender's name are read before any request, while the row is surely the one
    // clicked.
    const std::int32_t oid = rowOid(row);
    const QString senderName = cellText(row, 2);
    TEmpMsgForm form(this);
    form.connection = connection;
    form.from->setText(senderName);
    form.to->setText(cellText(row, 3));

    std::optional<EmpMsg> read;
    // A failed exchange ends the view here. A successful one that finds no record leads to the
    // deleted-message branch below.
    if (!requests([&] { read = getMasterRecord(*connection, messages.name, oid, messages.form); })) return;
    if (!read) {
        // Its sender deleted it since the page was read.
        messageBox("這信息已被刪除.", this);
        refreshList();
        return;
    }
    form.showRecord(*read);

    // Only the sender may change a message; anyone else gets the reply path below.
    if (read->from == self()) {
        editLoop(form, [&] {
            // Starts from the stored record, so fields the form does not fill keep their read
            // values.
            EmpMsg record = *read;
            form.getRecord(record);
            record.from = self();
            const std::int32_t status =
                updateMasterRecord(*connection, messages.name, oid, record, messages.form, messages.field);
            if (status == VersionMismatch) {
                messageBox("這記錄已有其他使用者更改了, 不能更改.", &form);
                // Returns true to close the form: the stored version has changed, so trying again
                // from this form cannot succeed.
                return true;
            }
            if (status == Ok) {
                // The poll may have refreshed the page meanwhile: the row is
                // found again by its oid (gone from the page: nothing to show).
                const int shown = rows().findOid(oid);
                if (shown > 0) {
                    rows().setCell(shown, 3, form.to->text());
                    rows().setCell(shown, 4, form.message->toPlainText());
                }
                return true;
            }
            messageBox("不能更改.", &form);
            // Any other status keeps the form open for another try.
            return false;
        });
        return;
    }

    // Another's message: OK on the form means "answer". makeAnswer turns it into a new message to
    // that sender, which is then inserted, never updated.
    form.setAnswering(true);
    if (form.exec() != mrOk) return;
    form.makeAnswer(senderName, read->from);
    sendNewMessage(form);
}

void TEmpMsgListForm::deleteRecords(const std::vector<int> &selected) {
    // Only the first selected row is deleted, even when several are selected.
    const int row = selected.front();
    // Read before the question: the poll may refresh the page while it is asked.
    const std::int32_t oid = rowOid(row);
    const QString receiverName = cellText(row, 3);
    if (!yesNoBox("刪除給予 '" + receiverName + "' 的信息嗎?", this)) return;
    std::int32_t status = Refused;
    if (!requests([&] {
            ClientRequest request(Delete, messages.name);
            request.putInt32(oid);
            // The own oid goes with the request, and the reply's status decides. Refused stays the
            // status if the exchange fails before a reply.
            request.putInt32(self());
            status = replyStatus(*connection, request);
        }))
        return;
    if (status != Ok) {
        messageBox("無法刪除給予 '" + receiverName + "' 的信息", this);
        return;
    }
    // Reloads the first page rather than removing one row.
    loadPage(0);
}

void TEmpMsgListForm::printActionExecute() {
    // Prints the shown rows under the company name.
    printRows(QString::fromStdString(clientState().companyName), "信息列表", 6);
}
