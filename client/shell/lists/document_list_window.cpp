/*
 * Builds the search panel of the document lists and turns it into the List request's date range
 * and condition, then reads each row as an oid, a date and texts. The branch combo, number box,
 * text filters and cancel box all feed a DocumentFilters that documentCondition turns into
 * condition text; a number it rejects stops the request before anything is sent. A cancel goes
 * through a DoubtfulSave, so a lost reply is settled by asking the server rather than by sending
 * again, and the row is marked in the grid until the next refresh.
 */
#include "client/shell/lists/document_list_window.h"

#include "client/shell/listlogic/date_range.h"
#include "client/shell/lists/date_pickers.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

DocumentListWindow::DocumentListWindow(QWidget *owner, const QString &caption, std::string helpPage,
                                       std::string table, const QString &numberCaption,
                                       const std::vector<GridColumn> &columns)
    : PagedListWindow(owner, caption, std::move(helpPage), std::move(table), columns, {"上頁", "下頁"}),
      numberCaption(numberCaption) {
    noSelectionText = "請先選擇資料.";
    // The inherited update and delete actions keep their slots and keys; only their texts change,
    // and each button copies its action's new text.
    updateAction->setText("檢視 F3");
    updateButton->setText(updateAction->text());
    deleteAction->setText("注消 F4");
    deleteButton->setText(deleteAction->text());
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    connect(printAction, &QAction::triggered, this, &DocumentListWindow::printActionExecute);
    printButton = makeActionButton(actionPanel, "printButton", printAction);
    printButton->setMinimumSize(100, 36);
    printButton->setAutoDefault(false);
    // indexOf(deleteButton) + 1 puts print right after the cancel button, ahead of the stretch and
    // the close button.
    actionButtons->insertWidget(actionButtons->indexOf(deleteButton) + 1, printButton);

    // Both pickers start on the range that lastYear gives for the current time.
    const DateRange range = lastYear(currentDateTime());
    fromDate = makeDatePicker(searchPanel, "fromDate", range.from);
    toDate = makeDatePicker(searchPanel, "toDate", range.to);
    addSearchField("日期由", fromDate);
    addSearchField("至", toDate);

    branch = new QComboBox(searchPanel);
    branch->setObjectName("branch");
    branch->addItem("所有");
    addSearchField("倉庫:", branch);
    // Picking a branch runs searchButtonClick at once, so the combo needs no separate search step.
    connect(branch, &QComboBox::currentIndexChanged, this, [this] { searchButtonClick(); });

    id = addSearchEdit("id", numberCaption, true, 90);
    onEnter(id, [this] { idKeyPress(); });

    cancel = new QCheckBox("未注銷", searchPanel);
    cancel->setObjectName("cancel");
    // Checked at start, so the first listing sends notCancelled as true.
    cancel->setChecked(true);
    connect(cancel, &QCheckBox::clicked, this, [this] { searchButtonClick(); });
    searchFields->addWidget(cancel);
}

QLineEdit *DocumentListWindow::addTextFilter(const char *name, const QString &label, std::string field,
                                             bool upperCase, std::string setReference) {
    QLineEdit *box = addSearchEdit(name, label, upperCase);
    // The cancel box stays last.
    searchFields->removeWidget(cancel);
    // Removing and re-adding moves the cancel box behind the box that addSearchEdit has just
    // appended.
    searchFields->addWidget(cancel);
    textFilters_.push_back({box, std::move(field), std::move(setReference)});
    onEnter(box, [this] { idKeyPress(); });
    return box;
}

std::int32_t DocumentListWindow::selectedBranchOid() const {
    const int item = branch->currentIndex();
    const std::vector<std::int32_t> &oids = clientState().branchOids;
    // Example: with branchOids {7, 9}, item 2 gives 9; item 0, item 3 or -1 (nothing chosen) gives
    // 0.
    return item > 0 && item - 1 < int(oids.size()) ? oids[item - 1] : 0;
}

bool DocumentListWindow::putListFields(ClientRequest &request) {
    DocumentFilters filters;
    filters.branch = selectedBranchOid();
    filters.number = id->text().toStdString();
    filters.prefixField = numberPrefixField;
    for (const TextFilterBox &filter : textFilters_)
        filters.contains.push_back({filter.field, filter.box->text().toStdString(), filter.setReference});
    filters.notCancelled = cancel->isChecked();
    filters.branchFields = branchFields;
    // When documentCondition gives no value, nothing has been written to the request, and
    // returning false tells the caller not to send it.
    const std::optional<std::string> condition = documentCondition(filters);
    if (!condition) {
        // A list whose numbers carry the branch prefix takes it typed too.
        messageBox(numberCaption + (numberPrefixField.empty() ? "必須是數字." : "必須是數字或分店字頭加數字."), this);
        id->setFocus();
        return false;
    }
    // The from date passes through startOfDay and the to date through endOfDay, and both go out as
    // int32s ahead of the condition, in the order the server reads them.
    request.putInt32(startOfDay(stampOfDate(fromDate->date())));
    request.putInt32(endOfDay(stampOfDate(toDate->date())));
    request.putText(*condition, "搜尋條件");
    return true;
}

void DocumentListWindow::refreshShowing(std::int32_t oid) {
    refreshList();
    // findOid gives a row above 0 only while the oid is still on the page, since row 0 is the
    // title row.
    if (const int row = rows().findOid(oid); row > 0) selectOnly(row);
}

QStringList DocumentListWindow::readRow(ServerReply &reply, const QString &first) {
    // `first` is the oid text the paged base has already read; the int32 date comes next, then one
    // text for each column from 2 on, so a reply must hold columns() - 2 texts per row.
    QStringList row{first, listedDate(reply.getInt32())};
    for (int column = 2; column < rows().columns(); ++column) row << QString::fromStdString(reply.getText());
    return row;
}

QString DocumentListWindow::listedDate(dbDateTime date) const { return shortDateText(date); }

void DocumentListWindow::showListedRow(std::int32_t oid, dbDateTime date, const std::vector<std::string> &texts) {
    QStringList row{QString::number(oid), listedDate(date)};
    for (const std::string &text : texts) row << QString::fromStdString(text);
    showStoredRow(row);
}

void DocumentListWindow::idKeyPress() { searchButtonClick(); }

void DocumentListWindow::showEvent(QShowEvent *event) {
    PagedListWindow::showEvent(event);
    // Only a show made by the program, not one from the window system such as a restore, reloads
    // the rows.
    if (!event->spontaneous()) refreshList();
}

void DocumentListWindow::printActionExecute() {
    if (printsCompanyName)
        printRows(QString::fromStdString(clientState().companyName), windowTitle(), printLastLeftColumn);
    else
        printRows(windowTitle(), QString(), printLastLeftColumn);
}

void DocumentListWindow::cancelRow(int row, int cancelledColumn, const QString &question, const QString &refusal) {
    // Goes by the cell as shown, so a row already marked by markRowCancelled is skipped too.
    if (cellText(row, cancelledColumn) == "是") return;
    // The question's box runs the event loop, where a refresh (a doubt kept
    // from a closed window, settled by the poll) may move the rows: the
    // document asked about is the one cancelled.
    const std::int32_t oid = rowOid(row);
    if (!yesNoBox(question, this)) return;
    // A cancel carries its own mark: one whose reply was lost is asked
    // about, never sent again blindly.
    DoubtfulSave cancelling(this, *connection, removalDoubtTexts("單據", "注銷"));
    // Starts as Refused, so a save that never ran the lambda does not count as a success.
    StatusReply reply{Refused, {}};
    const SaveStep step = cancelling.save([&] { reply = sendCancel(oid); });
    // again ends the cancel with the row as it was; deleteFlow treats the same step as a lost
    // connection.
    if (step == SaveStep::again) return;
    // foundStored means the cancel in doubt turned out to have gone in, so it counts like Ok even
    // though `reply` was never filled.
    if (step == SaveStep::foundStored || reply.status == Ok)
        markRowCancelled(oid, cancelledColumn);
    else if (reply.refusal.empty())
        messageBox(refusal, this);
    else
        messageBox(refusal + "\n" + QString::fromStdString(reply.refusal), this);
}

void DocumentListWindow::markRowCancelled(std::int32_t oid, int cancelledColumn) {
    // The oid is looked up again, because the rows may have moved while the question was open.
    const int row = rows().findOid(oid);
    if (row > 0) rows().setCell(row, cancelledColumn, "是");
}

StatusReply DocumentListWindow::sendCancel(std::int32_t oid) {
    // The current employee's oid is sent as the one who cancels.
    return cancelDocumentRecord(*connection, table, oid, clientState().currentEmployee.oid);
}
