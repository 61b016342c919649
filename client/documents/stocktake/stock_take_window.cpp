/*
 * Registers an opener that runs a modal stock take form, lends it the connection for its lifetime
 * and starts it on the warehouse chosen in the caller's box.
 */
#include "client/documents/stocktake/stock_take_window.h"

#include "client/documents/stocktake/stock_take_form.h"
#include "client/reports/windows/branch_report_form.h"

#include <QComboBox>

void registerStockTakeWindow() {
    registerStockTakeOpener([](QWidget *owner, WWWconnection *connection, const QComboBox &warehouse) {
        TStockTakeForm form(owner);
        form.connection = connection;
        copyWarehouseChoice(warehouse, *form.branch);
        form.exec();
    });
}
