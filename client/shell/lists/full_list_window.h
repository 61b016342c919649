#pragma once
// A list window that loads every record of its table with one List request
// (categories, branches, employees): int32 n, then n rows of an int32 oid
// and one text per further grid column. One row is selected at a time.
#include "client/shell/lists/list_window.h"

class ClientRequest;
class ServerReply;

class FullListWindow : public ListWindow {
    Q_OBJECT
public:
    void refreshList() override;

protected:
    FullListWindow(QWidget *owner, const QString &caption, std::string helpPage, std::string table,
                   const std::vector<GridColumn> &columns);

    // What follows the table name in the List request (the employee list's
    // condition); false sends nothing.
    virtual bool putListFields(ClientRequest &) { return true; }
    // What a table's reply adds after its rows (the employee list's end
    // mark); nothing by default.
    virtual void readAfterRows(ServerReply &) {}

    std::string table;
};
