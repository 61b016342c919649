/*
 * Fills the adjustment list's branch filter from the client state's branch names, selects the
 * first, lends the connection and runs the list modally.
 */
#include "client/documents/stock/stock_adjustment_list.h"

#include "client/documents/stock/stock_list_form.h"
#include "client/shell/state/client_state.h"

#include <QComboBox>
#include <QSignalBlocker>

void showStockAdjustmentList(QWidget *owner, WWWconnection &connection) {
    TStockListForm list(owner);
    {
        // The list refreshes once, below, not on every item added.
        const QSignalBlocker quiet(list.branch);
        for (const std::string &name : clientState().branchNames) list.branch->addItem(QString::fromStdString(name));
        list.branch->setCurrentIndex(0);
    }
    list.connection = &connection;
    list.exec();
}
