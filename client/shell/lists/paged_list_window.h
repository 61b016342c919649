#pragma once
// A list window that asks the server for one page at a time (customers,
// suppliers, documents, staff messages): a search panel with its filters,
// the search and page buttons, the "總數: " and "顯示: " labels, and the
// paging members `startRow` and `rowsPerPage` (ListPaging). The List request
// is the table name, the window's own fields, then int32 `startRow`; the
// reply is int32 total, then rows until an empty text stands where a row's
// first text would be. A reply the table cannot give (a status alone, a
// negative total, rows without their end mark) is a lost connection. Several
// rows can be selected at once (Ctrl).
#include "client/shell/listlogic/list_paging.h"
#include "client/shell/lists/list_window.h"

class ClientRequest;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class ServerReply;

class PagedListWindow : public ListWindow, public ListPaging {
    Q_OBJECT
public:
    QWidget *searchPanel;
    QPushButton *searchButton;
    QPushButton *previousButton;
    QPushButton *nextButton;
    QLabel *totalRecord;
    QLabel *displayRecord;

    // The page shown, read again.
    void refreshList() override { loadPage(startRow); }

    // "尋找" and the filters that search at once: from the first row.
    void searchButtonClick();
    void previousButtonClick();
    void nextButtonClick();

protected:
    struct PageButtons {
        QString previous;
        QString next;
    };
    PagedListWindow(QWidget *owner, const QString &caption, std::string helpPage, std::string table,
                    const std::vector<GridColumn> &columns, const PageButtons &pageButtons);

    // Asks for the page from row `start`; only a page that arrived moves
    // `startRow`, so a lost request leaves the buttons where the rows are.
    virtual void loadPage(std::int32_t start);

    // What follows the table name and comes before `startRow`; false (after
    // telling the employee why, e.g. a number box that holds no number)
    // sends nothing.
    virtual bool putListFields(ClientRequest &request) = 0;
    // The rest of a row whose first text (the oid) has been read; by default
    // one text per further column.
    virtual QStringList readRow(ServerReply &reply, const QString &first);
    // What a table's reply adds after the rows' end mark (the staff online
    // after the messages); nothing by default.
    virtual void readAfterRows(ServerReply &) {}
    // Whether the total 0 alone, without end mark, is an empty page (the
    // messages of an employee whose record is gone); for other tables it is
    // a malformed reply.
    virtual bool totalAloneIsEmpty() const { return false; }
    // Whether a fresh page selects its first row (master lists) or nothing
    // (document and message lists).
    virtual bool selectsFirstRow() const { return true; }
    // After a page was shown.
    virtual void pageShown() {}

    // A record this window has just stored, as the first row; the counters
    // count it. A row of the same record already shown (found again by a
    // refresh meanwhile) gives way to it.
    void showStoredRow(const QStringList &row);
    // The labels and page buttons after the page or its rows changed.
    void showCounters();

    // A labelled edit in the search panel.
    QLineEdit *addSearchEdit(const char *name, const QString &label, bool upperCase, int width = 120);
    // A labelled control of the window's making in the search panel.
    void addSearchField(const QString &label, QWidget *field);
    // Runs `handler` on Enter in the edit (the key does nothing else).
    void onEnter(QLineEdit *edit, const std::function<void()> &handler);

    QHBoxLayout *searchFields;  // the filters, left of the search button

    std::string table;
};
