#include "client/reports/core/sort_rules.h"

bool sortAllowed(ReportWindow window, int gridRows) {
    switch (window) {
    case ReportWindow::company:
    case ReportWindow::branch:
    case ReportWindow::detail:
        // Header, totals row and at least two rows to order.
        return gridRows >= 4;
    case ReportWindow::supplier:
        return true;
    case ReportWindow::productMovement:
        break;
    }
    // The movements stay in time order.
    return false;
}
