/*
 * Builds the search panel of a paged list window and loads the list from the server one page at a
 * time. The constructor puts the filters and the search button on one row and the page buttons and
 * counters on a second, then inserts the panel at position 1 of `body`. Each button and
 * `refreshList` call `loadPage`, which sends the List request and reads the reply inside
 * `requests()`. It then gives the rows to `showRows` and the page to `pageArrived`, and only after
 * that does `showCounters` set the labels and buttons from the ListPaging state. Subclasses add
 * their filters through `addSearchEdit` or `addSearchField` and shape the request and reply
 * through the virtual hooks.
 */
#include "client/shell/lists/paged_list_window.h"

#include "common/widgets/upper_case_edit.h"
#include "client/shell/session/request_exchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PagedListWindow::PagedListWindow(QWidget *owner, const QString &caption, std::string helpPage, std::string table,
                                 const std::vector<GridColumn> &columns, const PageButtons &pageButtons)
    : ListWindow(owner, caption, std::move(helpPage), columns), table(std::move(table)) {
    // Extended selection lets Ctrl and Shift select several rows at once.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    searchPanel = new QWidget(this);
    searchPanel->setObjectName("searchPanel");
    // The filters and "尋找" above, the page buttons and labels below: one
    // row would not fit a 1024-pixel screen.
    auto *lines = new QVBoxLayout(searchPanel);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *filters = new QHBoxLayout;
    auto *panel = new QHBoxLayout;
    lines->addLayout(filters);
    lines->addLayout(panel);
    searchFields = new QHBoxLayout;
    filters->addLayout(searchFields);

    searchButton = new QPushButton("尋找", searchPanel);
    searchButton->setObjectName("searchButton");
    previousButton = new QPushButton(pageButtons.previous, searchPanel);
    previousButton->setObjectName("previousButton");
    nextButton = new QPushButton(pageButtons.next, searchPanel);
    nextButton->setObjectName("nextButton");
    // Only the "前頁" caption pair gets tooltips; other captions are shown without one.
    if (pageButtons.previous == "前頁") {
        previousButton->setToolTip("前一頁");
        nextButton->setToolTip("後一頁");
    }
    // With auto-default off, no button becomes the default that Enter would press from a filter
    // edit.
    for (QPushButton *button : {searchButton, previousButton, nextButton}) button->setAutoDefault(false);
    filters->addWidget(searchButton);
    filters->addStretch(1);
    panel->addWidget(previousButton);
    panel->addWidget(nextButton);
    // Both start disabled, because no page has arrived yet; `showCounters` enables them later from
    // `nextEnabled` and `previousEnabled`.
    previousButton->setEnabled(false);
    nextButton->setEnabled(false);
    totalRecord = new QLabel("總數: ", searchPanel);
    totalRecord->setObjectName("totalRecord");
    displayRecord = new QLabel("顯示: ", searchPanel);
    displayRecord->setObjectName("displayRecord");
    totalRecord->setMinimumWidth(90);
    displayRecord->setMinimumWidth(120);
    panel->addWidget(totalRecord);
    panel->addWidget(displayRecord);
    panel->addStretch(1);
    // Index 1 puts the panel second in `body`, after whatever the base window placed first.
    body->insertWidget(1, searchPanel);

    connect(searchButton, &QPushButton::clicked, this, &PagedListWindow::searchButtonClick);
    connect(previousButton, &QPushButton::clicked, this, &PagedListWindow::previousButtonClick);
    connect(nextButton, &QPushButton::clicked, this, &PagedListWindow::nextButtonClick);
}

// A search always restarts at row 0 with the current filters.
void PagedListWindow::searchButtonClick() { loadPage(0); }

// The start row comes from ListPaging, so the page buttons and `refreshList` share one `startRow`.
void PagedListWindow::previousButtonClick() { loadPage(previousStart()); }

void PagedListWindow::nextButtonClick() { loadPage(nextStart()); }

QStringList PagedListWindow::readRow(ServerReply &reply, const QString &first) {
    QStringList row{first};
    // The column count comes from the grid model, so a grid of 4 columns reads the given first
    // text plus 3 more texts per row.
    for (int column = 1; column < rows().columns(); ++column) row << QString::fromStdString(reply.getText());
    return row;
}

void PagedListWindow::loadPage(std::int32_t start) {
    // `sent` separates a request that `putListFields` refused from one that went out; `read` is
    // false when `requests()` reports a failed exchange.
    bool sent = false;
    std::int32_t total = 0;
    std::vector<QStringList> data;
    const bool read = requests([&] {
        ClientRequest request(List, table);
        // On a refusal nothing is sent and `sent` stays false, so the grid and the counters are
        // left untouched.
        if (!putListFields(request)) return;
        request.putInt32(start);
        sent = true;
        ServerReply reply = exchange(*connection, request);
        total = reply.getCount();
        // A bare total of 0 with nothing after it counts as an empty page only for tables that
        // allow it; other tables go on and read the rows and their end mark.
        if (total == 0 && reply.atEnd() && totalAloneIsEmpty()) return;
        // Each non-empty first text is an oid that starts a row; an empty one is the end mark.
        for (QString first = QString::fromStdString(reply.getText()); !first.isEmpty();
             first = QString::fromStdString(reply.getText()))
            data.push_back(readRow(reply, first));
        readAfterRows(reply);
        // `finish` comes after `readAfterRows`, so any data the table appends is read before the
        // reply is closed.
        reply.finish();
    });
    // After a failure or a refusal, the page shown, `startRow` and the buttons stay as they were.
    if (!read || !sent) return;

    showRows(data);
    grid->clearSelection();
    // Row 1 is the first data row, the same index at which `showStoredRow` inserts.
    if (!data.empty() && selectsFirstRow()) grid->selectGridRow(1);
    // `pageArrived` updates the paging state from the start, the total and the row count, so
    // `showCounters` must run after it.
    pageArrived(start, total, std::int32_t(data.size()));
    showCounters();
    pageShown();
}

void PagedListWindow::showCounters() {
    totalRecord->setText(QString::fromStdString(totalText()));
    displayRecord->setText(QString::fromStdString(displayText()));
    nextButton->setEnabled(nextEnabled());
    previousButton->setEnabled(previousEnabled());
}

void PagedListWindow::showStoredRow(const QStringList &row) {
    // A result above 0 means the record is already shown at that row.
    const int shown = rows().findOid(row.value(0).toInt());
    // Moving a row that is already shown leaves the count unchanged, so `rowAdded` and
    // `showCounters` are skipped.
    if (shown > 0) {
        rows().removeRowAt(shown);
        rows().insertRowAt(1, row);
        return;
    }
    rows().insertRowAt(1, row);
    // Only a newly shown row adds to the counts, and the labels are refreshed after that.
    rowAdded();
    showCounters();
}

QLineEdit *PagedListWindow::addSearchEdit(const char *name, const QString &label, bool upperCase, int width) {
    auto *edit = new QLineEdit(searchPanel);
    edit->setObjectName(name);
    // Its width, or down to two thirds of it where the screen is too narrow
    // for the whole search row (1024 pixels).
    edit->setMaximumWidth(width);
    // Integer arithmetic: the default width of 120 gives a minimum of 80.
    edit->setMinimumWidth(width * 2 / 3);
    if (upperCase) keepUpperCase(edit);
    addSearchField(label, edit);
    return edit;
}

void PagedListWindow::addSearchField(const QString &label, QWidget *field) {
    auto *caption = new QLabel(label, searchPanel);
    // The buddy lets the label's shortcut put the focus on the field.
    caption->setBuddy(field);
    searchFields->addWidget(caption);
    searchFields->addWidget(field);
}

void PagedListWindow::onEnter(QLineEdit *edit, const std::function<void()> &handler) {
    // With `this` as the context, the connection ends when the window is destroyed.
    connect(edit, &QLineEdit::returnPressed, this, handler);
}
