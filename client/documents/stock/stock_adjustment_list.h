#pragma once
// Opens the stock adjustment list of the settings window ("庫存調整"): every
// branch of the main window in its branch filter, "所有" selected, the
// connection lent, refreshed, shown modally and freed.
#include "common/protocol/www_connection.h"

class QWidget;

void showStockAdjustmentList(QWidget *owner, WWWconnection &connection);
