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
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    searchPanel = new QWidget(this);
    searchPanel->setObjectName("searchPanel");
    auto *panel = new QHBoxLayout(searchPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    searchFields = new QHBoxLayout;
    panel->addLayout(searchFields);

    searchButton = new QPushButton("尋找", searchPanel);
    searchButton->setObjectName("searchButton");
    previousButton = new QPushButton(pageButtons.previous, searchPanel);
    previousButton->setObjectName("previousButton");
    nextButton = new QPushButton(pageButtons.next, searchPanel);
    nextButton->setObjectName("nextButton");
    if (pageButtons.previous == "前頁") {
        previousButton->setToolTip("前一頁");
        nextButton->setToolTip("後一頁");
    }
    for (QPushButton *button : {searchButton, previousButton, nextButton}) {
        button->setAutoDefault(false);
        panel->addWidget(button);
    }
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
    body->insertWidget(1, searchPanel);

    connect(searchButton, &QPushButton::clicked, this, &PagedListWindow::searchButtonClick);
    connect(previousButton, &QPushButton::clicked, this, &PagedListWindow::previousButtonClick);
    connect(nextButton, &QPushButton::clicked, this, &PagedListWindow::nextButtonClick);
}

void PagedListWindow::searchButtonClick() {
    restart();
    refreshList();
}

void PagedListWindow::previousButtonClick() {
    previousPage();
    refreshList();
}

void PagedListWindow::nextButtonClick() {
    nextPage();
    refreshList();
}

QStringList PagedListWindow::readRow(ServerReply &reply, const QString &first) {
    QStringList row{first};
    for (int column = 1; column < rows().columns(); ++column) row << QString::fromStdString(reply.getText());
    return row;
}

void PagedListWindow::refreshList() {
    bool sent = false;
    std::int32_t total = 0;
    std::vector<QStringList> data;
    const bool read = requests([&] {
        ClientRequest request(List, table);
        if (!putListFields(request)) return;
        request.putInt32(startRow);
        sent = true;
        ServerReply reply = exchange(*connection, request);
        total = reply.getInt32();
        for (;;) {
            const QString first = QString::fromStdString(reply.getText());
            if (first.isEmpty()) break;
            data.push_back(readRow(reply, first));
        }
        readAfterRows(reply);
        reply.finish();
    });
    if (!read || !sent) return;

    showRows(data);
    grid->clearSelection();
    if (!data.empty() && selectsFirstRow()) grid->selectGridRow(1);
    pageArrived(total, std::int32_t(data.size()));
    totalRecord->setText(QString::fromStdString(totalText()));
    displayRecord->setText(QString::fromStdString(displayText()));
    nextButton->setEnabled(nextEnabled());
    previousButton->setEnabled(previousEnabled());
    pageShown();
}

QLineEdit *PagedListWindow::addSearchEdit(const char *name, const QString &label, bool upperCase, int width) {
    auto *edit = new QLineEdit(searchPanel);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    if (upperCase) keepUpperCase(edit);
    addSearchField(label, edit);
    return edit;
}

void PagedListWindow::addSearchField(const QString &label, QWidget *field) {
    auto *caption = new QLabel(label, searchPanel);
    caption->setBuddy(field);
    searchFields->addWidget(caption);
    searchFields->addWidget(field);
}

void PagedListWindow::onEnter(QLineEdit *edit, const std::function<void()> &handler) {
    connect(edit, &QLineEdit::returnPressed, this, handler);
}
