// Which report windows sort, and when.
#include "client/reports/core/sort_rules.h"

#include <gtest/gtest.h>

TEST(SortRules, PerWindow) {
    struct Case {
        ReportWindow window;
        int rows;
        bool allowed;
    };
    // Company, branch and detail windows go from refused at three rows to allowed at four; the
    // supplier window sorts even with one row, and product movement refuses at ten.
    const Case cases[] = {
        {ReportWindow::company, 3, false}, {ReportWindow::company, 4, true},
        {ReportWindow::branch, 3, false},  {ReportWindow::branch, 4, true},
        {ReportWindow::detail, 3, false},  {ReportWindow::detail, 4, true},
        {ReportWindow::supplier, 1, true}, {ReportWindow::productMovement, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(sortAllowed(c.window, c.rows), c.allowed);
    }
}
