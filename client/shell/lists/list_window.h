#pragma once
// Base of every list window of the client: the action panel with its
// insert, update, delete and close buttons and keys, the help key, the grid
// whose column 0 holds each row's oid, and the two modes. While `actionPanel`
// is hidden the window is a picker: insert, update and delete do nothing, and
// a double click or Enter on a row closes it with OK so that the caller reads
// the row at the top of the selection.
//
// The mode is read from whether the panel was hidden (isHidden), never from
// whether it is on screen: callers set the mode and drive the window before
// it is shown.
//
// The columns after the grid's last text column (lastLeftColumn) hold
// figures: from the first showing on, each widens to its widest figure.
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/modules/doubtful_save.h"
#include "client/shell/modules/module_window.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class RecordDialog;

struct GridColumn {
    QString title;
    int width;
};

// The table a master list edits, and what the employee is told when a text
// of its record cannot be sent.
template <class Record>
struct MasterTable {
    std::string name;
    WireForm<Record> form;
    std::string field;
};

// Whether a dialog holds the same entry as when a save sent it: the fields a
// save fills in by itself (the time of the change) are not compared.
template <class Record>
bool sameEntry(Record now, const Record &sent) {
    if constexpr (requires { now.lastUpdate; }) now.lastUpdate = sent.lastUpdate;
    return now == sent;
}

// What the edit loop does with a save whose reply was lost (DoubtfulSave).
struct RecordCheck {
    // The dialog still holds what the save in doubt sent (nothing edited since).
    DoubtfulSave::Holds dialogAsSent;
    // It went in: what a stored save does, with what the server holds now
    // (the record `oid` it names); without it the list is refreshed.
    std::function<void(std::int32_t oid)> found;
};

struct UpdateTexts {
    QString versionMismatch;
    QString refused = QStringLiteral("不能更改.");
};

// The questions and refusals of a delete; `manyQuestion` is left empty by
// lists that delete one row at a time. A refusal the server gives a reason
// for shows that reason instead of `refusal`.
struct DeleteTexts {
    std::function<QString(int row)> question;
    std::function<QString(int count)> manyQuestion;
    std::function<QString(int row)> refusal;
};

class ListWindow : public QDialog, public ModuleWindow {
    Q_OBJECT
public:
    WWWconnection *connection = nullptr;  // lent by the opener, never owned

    QWidget *actionPanel;
    QAction *insertAction;
    QAction *updateAction;
    QAction *deleteAction;
    QAction *closeAction;
    QAction *helpAction;
    QPushButton *insertButton;
    QPushButton *updateButton;
    QPushButton *deleteButton;
    QPushButton *closeButton;
    StringGridView *grid;

    // ModuleWindow
    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    void refresh() override { refreshList(); }

    // Reloads the rows from the server.
    virtual void refreshList() = 0;

    void insertActionExecute();
    void updateActionExecute();
    void deleteActionExecute();
    void closeActionExecute();
    void helpActionExecute();
    void gridDblClick();

    bool pickerMode() const;
    // The grid row at the top of the selection; 0 when no data row is selected.
    int topSelectedRow() const;
    // Every selected data row, from the top.
    std::vector<int> selectedRows() const;
    std::int32_t rowOid(int row) const;
    QString cellText(int row, int column) const;

protected:
    ListWindow(QWidget *owner, const QString &caption, std::string helpPage, const std::vector<GridColumn> &columns);

    // The flows, run only in management mode; `row` is the top selected row
    // (checked to be a data row), `rows` every selected row.
    virtual void insertRecord() = 0;
    virtual void updateRecord(int row) = 0;
    virtual void deleteRecords(const std::vector<int> &rows) = 0;
    // Whether a double click opens a row when `updateAction` is disabled
    // (the product list shows it read-only; customers and suppliers do not).
    virtual bool openWithoutUpdateRight() const { return true; }

    void showEvent(QShowEvent *event) override;

    StringGridModel &rows() const { return grid->grid(); }
    // The grid cut back to its title row, then these rows appended.
    void showRows(const std::vector<QStringList> &data);
    void selectOnly(int row);

    // Shows the dialog until `store` ends the flow (true) or the employee
    // cancels it; returns the result that closed the dialog last. `store`
    // runs after every close with OK; false shows the dialog again with its
    // contents. Each save is a DoubtfulSave: it logs in again first when the
    // connection was lost; a lost connection or a text that cannot be sent
    // shows its message and the dialog again with its contents, and a save
    // whose reply was lost is asked about by its mark before anything is
    // sent again; when it went in, `check.found` (or a refresh) shows what
    // the server holds. A RecordDialog closed while its save is in doubt
    // settles it first (DoubtfulSave::leaving); when it went in,
    // `check.found` runs after the dialog closed.
    int editLoop(QDialog &dialog, const std::function<bool()> &store, RecordCheck check = {});
    // Runs requests with the shared messages for a lost connection and an
    // unsendable text; true when they ran to their end.
    bool requests(const std::function<void()> &work);
    // Refreshes this list when run, if it is still open then: for a save in
    // doubt looked for after its window closed (pending_doubts.h).
    std::function<void()> refreshWhileOpen();
    // Reads a stored document or record into the window that shows it:
    // `read` asks for it, fills the window with every part of it (header,
    // the names it refers to, its lines) and says whether the server holds
    // it. True when the window may open. A window filled in part would save
    // what it shows over what the server holds, so it never opens after a
    // lost connection or a damaged reply anywhere in the read (the
    // connection message is shown once; the filling lets the loss through,
    // never runRequests), nor for a record the server does not hold
    // (`missing` is shown).
    bool readWhole(const std::function<bool()> &read, const QString &missing);

    // The insert flow: while the dialog closes with OK, its record (made
    // complete by `complete`) is sent; a new oid runs `stored` and ends the
    // flow, a refusal shows `refusal` and the dialog again. A save found
    // stored after a lost reply runs `stored` too, which shows what the
    // server holds.
    template <class Record, class Dialog>
    void insertFlow(Dialog &dialog, const MasterTable<Record> &table, const std::function<void(Record &)> &complete,
                    const QString &refusal, const std::function<void()> &stored) {
        dialog.connection = connection;
        const auto fromDialog = [&] {
            Record record{};
            dialog.getRecord(record);
            if (complete) complete(record);
            return record;
        };
        Record sent{};
        RecordCheck check;
        check.dialogAsSent = [&] { return sameEntry(fromDialog(), sent); };
        check.found = [&](std::int32_t) { stored(); };
        editLoop(
            dialog,
            [&] {
                sent = fromDialog();
                if (insertMasterRecord(*connection, table.name, sent, table.form, table.field) >= Ok) {
                    stored();
                    return true;
                }
                messageBox(refusal, this);
                return false;
            },
            check);
    }

    // The update flow: the record is read (a refusal: `texts.refused`),
    // shown by the dialog and prepared by `shown`; while the dialog closes
    // with OK the record as read, with the dialog's fields over it, is sent
    // with the version it was read with. Ok runs `stored` with the record
    // sent and its row now (a refresh meanwhile may have moved it; -1 when
    // the page no longer shows it), VersionMismatch shows
    // `texts.versionMismatch` (the row keeps its texts), and another refusal
    // shows `texts.refused` and the dialog again. A change in doubt found
    // stored is read back, and `shown` and `stored` then run with the
    // record as the server holds it.
    // Returns how the dialog closed last (mrCancel when nothing was shown).
    template <class Record, class Dialog>
    int updateFlow(int row, Dialog &dialog, const MasterTable<Record> &table,
                   const std::function<void(Dialog &, const Record &)> &shown,
                   const std::function<void(Record &)> &complete, const UpdateTexts &texts,
                   const std::function<void(const Record &, int row)> &stored) {
        std::optional<Record> read;
        dialog.connection = connection;
        if (!readWhole(
                [&] {
                    read = getMasterRecord(*connection, table.name, rowOid(row), table.form);
                    if (read) dialog.showRecord(*read);
                    return read.has_value();
                },
                texts.refused))
            return mrCancel;
        if (shown) shown(dialog, *read);
        const auto fromDialog = [&] {
            Record record = *read;
            dialog.getRecord(record);
            if (complete) complete(record);
            return record;
        };
        Record sent{};
        RecordCheck check;
        check.dialogAsSent = [&] { return sameEntry(fromDialog(), sent); };
        check.found = [&](std::int32_t) {
            // The row and the dialog's choices (a branch, a category) take
            // what is stored now, not what was edited after the save in doubt.
            std::optional<Record> held;
            if (!requests([&] { held = getMasterRecord(*connection, table.name, read->oid, table.form); })) return;
            if (!held) {
                refreshList();  // deleted since
                return;
            }
            if (shown) shown(dialog, *held);
            stored(*held, rows().findOid(read->oid));
        };
        return editLoop(
            dialog,
            [&] {
                sent = fromDialog();
                const std::int32_t status =
                    updateMasterRecord(*connection, table.name, read->oid, sent, table.form, table.field);
                if (status == VersionMismatch) {
                    messageBox(texts.versionMismatch, this);
                    return true;
                }
                if (status == Ok) {
                    stored(sent, rows().findOid(read->oid));
                    return true;
                }
                messageBox(texts.refused, this);
                return false;
            },
            check);
    }

    // The print of a list: "No record." without a data row; otherwise the
    // grid under the two title lines (blank ones left out), from (50, 130),
    // landscape when its columns are wider than a portrait page takes.
    void printRows(const QString &line1, const QString &line2, int lastLeftColumn);

    // Asks, then deletes the selected rows one Delete each; a refused row is
    // reported and the others still go. One refresh follows when anything
    // was deleted (a single refused row leaves the list as it was).
    void deleteFlow(const std::vector<int> &selected, const std::string &table, const DeleteTexts &texts);

    // Shown when update or delete finds no row selected.
    QString noSelectionText = QStringLiteral("沒有選擇資料.");

    QVBoxLayout *body;            // action panel, search panel, grid
    QHBoxLayout *actionButtons;   // the buttons of the action panel

private:
    std::string helpPage_;
};
