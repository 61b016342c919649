/*
 * Loads a whole table into the grid with one List request: subclasses add request fields through
 * putListFields and read a trailer through readAfterRows, and the new rows replace the grid only
 * when the exchange ran to its end.
 */
#include "client/shell/lists/full_list_window.h"

#include "client/shell/session/request_exchange.h"

FullListWindow::FullListWindow(QWidget *owner, const QString &caption, std::string helpPage, std::string table,
                               const std::vector<GridColumn> &columns)
    : ListWindow(owner, caption, std::move(helpPage), columns), table(std::move(table)) {}

void FullListWindow::refreshList() {
    bool sent = false;
    std::vector<QStringList> data;
    const bool read = requests([&] {
        ClientRequest request(List, table);
        if (!putListFields(request)) return;
        sent = true;
        ServerReply reply = exchange(*connection, request);
        const std::int32_t count = reply.getCount();
        for (std::int32_t i = 0; i < count; ++i) {
            // Column 0 takes the int32 oid as text; each further column takes one text.
            QStringList row{QString::number(reply.getInt32())};
            for (int column = 1; column < rows().columns(); ++column)
                row << QString::fromStdString(reply.getText());
            data.push_back(std::move(row));
        }
        readAfterRows(reply);
        reply.finish();
    });
    // A putListFields that declines leaves `read` true but `sent` false, so the grid keeps its old
    // rows; a failed exchange leaves `read` false.
    if (read && sent) showRows(data);
}
