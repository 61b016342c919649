/*
 * Builds the window every list shares (the actions with their keys, the button panel, the grid)
 * and runs the flows they have in common: sending keys and double clicks on to the subclass's
 * insert, update and delete, printing, and the save and delete loops. Each action checks picker
 * mode and whether it is enabled before doing anything, so a key press does nothing while the
 * panel is hidden. Saves and deletes go through DoubtfulSave, so a reply lost on the way is
 * settled by asking the server before anything is sent again; editLoop shows the dialog again
 * until a store finishes or the employee cancels.
 */
#include "client/shell/lists/list_window.h"

#include "client/shell/state/client_state.h"
#include "common/widgets/help_pages.h"
#include "client/shell/lists/record_dialog.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/session_errors.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScopeGuard>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

ListWindow::ListWindow(QWidget *owner, const QString &caption, std::string helpPage,
                       const std::vector<GridColumn> &columns)
    : QDialog(owner), helpPage_(std::move(helpPage)) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(760, 520);

    insertAction = makeDialogAction(this, "insertAction", "加入 F2", Qt::Key_F2);
    insertAction->setToolTip("加入資料");
    updateAction = makeDialogAction(this, "updateAction", "更改 F3", Qt::Key_F3);
    updateAction->setToolTip("更改資料");
    deleteAction = makeDialogAction(this, "deleteAction", "刪除 F4", Qt::Key_F4);
    deleteAction->setToolTip("刪除資料");
    closeAction = makeDialogAction(this, "closeAction", "關閉 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    connect(insertAction, &QAction::triggered, this, &ListWindow::insertActionExecute);
    connect(updateAction, &QAction::triggered, this, &ListWindow::updateActionExecute);
    connect(deleteAction, &QAction::triggered, this, &ListWindow::deleteActionExecute);
    connect(closeAction, &QAction::triggered, this, &ListWindow::closeActionExecute);
    connect(helpAction, &QAction::triggered, this, &ListWindow::helpActionExecute);

    body = new QVBoxLayout(this);
    actionPanel = new QWidget(this);
    actionPanel->setObjectName("actionPanel");
    actionButtons = new QHBoxLayout(actionPanel);
    actionButtons->setContentsMargins(0, 0, 0, 0);
    insertButton = makeActionButton(actionPanel, "insertButton", insertAction);
    updateButton = makeActionButton(actionPanel, "updateButton", updateAction);
    deleteButton = makeActionButton(actionPanel, "deleteButton", deleteAction);
    for (QPushButton *button : {insertButton, updateButton, deleteButton}) {
        button->setMinimumSize(100, 36);
        // With auto default off, focus on one of these buttons does not make Enter press it.
        button->setAutoDefault(false);
        actionButtons->addWidget(button);
    }
    // The stretch pushes close to the right edge; subclasses insert their own buttons by index
    // before it.
    actionButtons->addStretch(1);
    // The close button stays reachable in both modes.
    closeButton = makeActionButton(actionPanel, "closeButton", closeAction);
    closeButton->setMinimumSize(100, 36);
    closeButton->setAutoDefault(false);
    actionButtons->addWidget(closeButton);
    body->addWidget(actionPanel);

    grid = new StringGridView(this);
    grid->setObjectName("grid");
    QStringList titles;
    for (const GridColumn &column : columns) titles << column.title;
    // The titles form row 0 of the model, so data rows are counted from 1 everywhere in this
    // class.
    rows().setHeader(titles);
    for (int i = 0; i < int(columns.size()); ++i) rows().setColumnWidth(i, columns[i].width);
    // Any activated row runs gridDblClick, which ignores the index and uses the top selected row.
    connect(grid, &StringGridView::rowActivated, this, [this](int) { gridDblClick(); });
    body->addWidget(grid, 1);
}

void ListWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A lastLeftColumn below 0 means no figure columns. Example: with 6 columns and lastLeftColumn
    // 2, columns 3, 4 and 5 fit their figures.
    if (event->spontaneous() || rows().lastLeftColumn() < 0) return;
    std::set<int> figures;
    for (int column = rows().lastLeftColumn() + 1; column < rows().columns(); ++column) figures.insert(column);
    grid->setFigureColumnsFit(figures);
}

bool ListWindow::pickerMode() const { return actionPanel->isHidden(); }

int ListWindow::topSelectedRow() const {
    const std::vector<int> selected = selectedRows();
    return selected.empty() ? 0 : selected.front();
}

std::vector<int> ListWindow::selectedRows() const {
    std::vector<int> selected;
    // The selection model counts rows from 0 without the title row; adding 1 gives model rows.
    // Sorting gives top-down order, whatever the order of the clicks.
    for (const QModelIndex &index : grid->selectionModel()->selectedRows()) selected.push_back(index.row() + 1);
    std::sort(selected.begin(), selected.end());
    return selected;
}

// toInt gives 0 for a cell that does not hold a number.
std::int32_t ListWindow::rowOid(int row) const { return rows().cell(row, 0).toInt(); }

QString ListWindow::cellText(int row, int column) const { return rows().cell(row, column); }

void ListWindow::insertActionExecute() {
    if (pickerMode() || !insertAction->isEnabled()) return;
    insertRecord();
}

void ListWindow::updateActionExecute() {
    if (pickerMode() || !updateAction->isEnabled()) return;
    const int row = topSelectedRow();
    // 0 means nothing is selected below the title row.
    if (row <= 0) {
        messageBox(noSelectionText, this);
        return;
    }
    updateRecord(row);
}

void ListWindow::deleteActionExecute() {
    if (pickerMode() || !deleteAction->isEnabled()) return;
    const std::vector<int> selected = selectedRows();
    if (selected.empty()) {
        messageBox(noSelectionText, this);
        return;
    }
    deleteRecords(selected);
}

void ListWindow::closeActionExecute() { done(mrCancel); }

void ListWindow::helpActionExecute() { openHelpPage(QString::fromStdString(clientState().workingFolder.string()), QString::fromStdString(helpPage_)); }

void ListWindow::gridDblClick() {
    if (pickerMode()) {
        // In picker mode a selected data row closes the dialog with OK; the caller then reads
        // topSelectedRow.
        if (topSelectedRow() > 0) done(mrOk);
        return;
    }
    const int row = topSelectedRow();
    if (row <= 0) return;
    // updateRecord runs either way; openWithoutUpdateRight only decides when the update action is
    // disabled.
    if (updateAction->isEnabled()) {
        updateRecord(row);
    } else if (openWithoutUpdateRight()) {
        updateRecord(row);
    }
}

void ListWindow::showRows(const std::vector<QStringList> &data) {
    // The clear and every append happen while the Batch is held, in the order of `data`.
    StringGridModel::Batch batch(rows());
    rows().clearRows();
    for (const QStringList &row : data) rows().appendRow(row);
}

void ListWindow::selectOnly(int row) {
    // Clearing first makes the row the only one selected instead of adding it to a wider
    // selection.
    grid->clearSelection();
    grid->selectGridRow(row);
}

void ListWindow::printRows(const QString &line1, const QString &line2, int lastLeftColumn) {
    // Grids wider than this many pixels print in landscape.
    constexpr int portraitWidth = 701;
    // rows() counts the title row, so 1 or fewer means there is no data to print.
    if (rows().rows() <= 1) {
        messageBox("No record.", this);
        return;
    }
    TPrintPreviewForm preview(this);
    // Example: columns totalling 702 pixels print in landscape, 701 in portrait.
    preview.setOrientation(rows().totalWidth() > portraitWidth ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview.printTitle(line1, line2, "");
    preview.printGrid(50, 130, *grid, lastLeftColumn);
    preview.exec();
}

bool ListWindow::requests(const std::function<void()> &work) { return runRequests(this, work); }

std::function<void()> ListWindow::refreshWhileOpen() {
    // The QPointer becomes null when the window is destroyed, so a callback run after that does
    // nothing.
    return [list = QPointer<ListWindow>(this)] {
        if (list) list->refreshList();
    };
}

bool ListWindow::readWhole(const std::function<bool()> &read, const QString &missing) {
    bool held = false;
    // A failed run has already shown its message, so `missing` is shown only after a read that ran
    // to its end and found nothing.
    if (!requests([&] { held = read(); })) return false;
    if (!held) messageBox(missing, this);
    return held;
}

int ListWindow::editLoop(QDialog &dialog, const std::function<bool()> &store, RecordCheck check) {
    // One DoubtfulSave covers the whole loop, so a save left in doubt by one OK is settled before
    // the next store sends anything.
    DoubtfulSave saving(this, *connection, recordDoubtTexts());
    const auto showFound = [&] {
        if (check.found)
            check.found(saving.found().oid);
        else
            refreshList();
    };
    auto *recordDialog = qobject_cast<RecordDialog *>(&dialog);
    bool foundWhenClosed = false;
    // Only a RecordDialog can settle a doubt as it closes; other dialogs close without that check.
    if (recordDialog)
        recordDialog->beforeLeaving = [&] {
            // leaving gets refreshWhileOpen, so a doubt still open when the dialog closes can
            // refresh this list later if it is still open.
            const Leaving leaving = saving.leaving(refreshWhileOpen());
            foundWhenClosed = leaving == Leaving::foundStored;
            return leaving;
        };
    // The dialog may be shown again after this loop, with nothing in doubt.
    const auto unhook = qScopeGuard([recordDialog] {
        if (recordDialog) recordDialog->beforeLeaving = nullptr;
    });
    for (;;) {
        const int result = dialog.exec();
        if (result != mrOk) {
            // A doubt found stored as the dialog closed still has to be shown through check.found
            // or a refresh.
            if (foundWhenClosed) showFound();
            return result;
        }
        bool finished = false;
        // dialogAsSent lets the save check whether the dialog still holds what was sent while it
        // settles a lost reply.
        const SaveStep step = saving.save([&] { finished = store(); }, check.dialogAsSent);
        if (step == SaveStep::foundStored) {
            showFound();
            return result;
        }
        // When store refused or never ran, the loop shows the dialog again with its contents.
        if (finished) return result;
    }
}

void ListWindow::deleteFlow(const std::vector<int> &selected, const std::string &table, const DeleteTexts &texts) {
    // Without manyQuestion only the top row is deleted, even when several rows are selected.
    const bool many = selected.size() > 1 && texts.manyQuestion;
    const std::vector<int> chosen = many ? selected : std::vector<int>{selected.front()};
    // Read before the question: a refresh while it is asked (a doubt kept
    // from a closed window, settled by the poll) may move the rows.
    struct Doomed {
        std::int32_t oid;
        QString refusal;
    };
    std::vector<Doomed> doomed;
    // Example: with rows 3 and 5 selected, both oids and both refusal texts are taken now, before
    // the question can let the rows move.
    for (const int row : chosen) doomed.push_back({rowOid(row), texts.refusal(row)});
    if (!yesNoBox(many ? texts.manyQuestion(int(chosen.size())) : texts.question(chosen.front()), this)) return;

    bool anyDeleted = false;
    bool connected = true;
    // Each delete carries its own mark: one whose reply was lost is asked
    // about before the next goes out.
    DoubtfulSave deleting(this, *connection, removalDoubtTexts("資料", "刪除"));
    for (const Doomed &record : doomed) {
        StatusReply reply;
        const SaveStep step = deleting.save([&] { reply = deleteMasterRecord(*connection, table, record.oid); });
        // A lost connection stops the deletes still to go; their rows stay as they are.
        if (step == SaveStep::again) {
            connected = false;
            break;
        }
        // foundStored means a delete in doubt went in, so it counts like Ok.
        if (step == SaveStep::foundStored || reply.status == Ok)
            anyDeleted = true;
        else
            messageBox(reply.refusal.empty() ? record.refusal : QString::fromStdString(reply.refusal), this);
    }
    // Example: two rows that are both refused still bring a refresh, since `many` holds and the
    // connection stayed; a single refused row brings none.
    if (anyDeleted || (connected && many)) refreshList();
}
