// A drill-down shows the rows behind the figure clicked: the warehouse and
// dates the report was computed with, whatever the boxes hold since.
#include "client/reports/windows/branch_report_form.h"
#include "client/reports/windows/detail_report_form.h"
#include "client/reports/windows/report_form.h"
#include "client/shell/grid/string_grid_view.h"
#include "tests/report_windows/report_window_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

// What one drill-down showed: the detail window's caption, its title label and its table rows, so
// that two drill-downs can be compared field by field.
struct Detail {
    QString caption;
    QString title;
    std::vector<ReportRow> rows;
};

// The detail window opened by a double click on the product's row, in `column`.
Detail drillDown(ReportFormBase &form, const std::string &product, int column) {
    // The search starts at 1 because table row 0 is not a product row, and it matches the product
    // name in column 1. The last match wins, and the row stays -1 if nothing matches, which fails
    // the check below.
    int row = -1;
    for (int r = 1; r < form.table().rowCount(); ++r)
        if (form.table().rows[static_cast<std::size_t>(r)][1] == product) row = r;
    EXPECT_GT(row, 0) << product;
    Detail detail;
    // The script is set up before the double click because the detail window is modal. Its first
    // step copies the window's contents, then Escape closes it so that the emit returns.
    ModalScript script({[&](QWidget *modal) {
                            auto *window = qobject_cast<TDetailReportForm *>(modal);
                            ASSERT_TRUE(window);
                            detail = {window->windowTitle(), window->title->text(), window->table().rows};
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    // Table row r is grid row r - 1; for example, the first product row (r = 1) is grid row 0.
    emit form.grid->doubleClicked(form.grid->grid().index(row - 1, column));
    // ran() stays false if the click opened no modal window.
    EXPECT_TRUE(script.ran());
    return detail;
}

TEST_F(ReportWindowTest, DrillDownsFollowTheReportShownNotTheBoxesChangedSince) {
    TReportForm company(nullptr);
    TBranchReportForm warehouse(nullptr);
    warehouse.branch->addItems({"總店", "分店"});
    for (ReportFormBase *form : std::initializer_list<ReportFormBase *>{&company, &warehouse}) {
        form->connection = connection.get();
    }
    // The run step computes the report, the change step then edits the boxes, and column is the
    // figure that is double-clicked.
    struct Case {
        const char *what;
        ReportFormBase &form;
        std::function<void()> run;
        std::function<void()> change;
        int column;
    };
    // Dates from 60 to 40 days back leave out every fixture document (days 10 to 2), so a
    // drill-down that read the boxes would differ.
    const auto moveDates = [](ReportFormBase &form) {
        return [&form] {
            form.fromDate->setDate(day(60));
            form.toDate->setDate(day(40));
        };
    };
    const Case cases[] = {
        {"company shipments, dates moved", company, [&] { company.soQuantityReportClick(); }, moveDates(company), 3},
        {"warehouse shipments, dates moved", warehouse, [&] { warehouse.soAmountButtonClick(); },
         moveDates(warehouse), 2},
        {"warehouse shipments, another warehouse chosen", warehouse, [&] { warehouse.soAmountButtonClick(); },
         [&] { warehouse.branch->setCurrentIndex(1); }, 2},
    };
    for (const Case &c : cases) {
        // The third case leaves the second warehouse chosen, so each case first selects index 0
        // again. Dates from 20 days back to today cover every document.
        warehouse.branch->setCurrentIndex(0);
        c.form.fromDate->setDate(day(20));
        c.form.toDate->setDate(day(0));
        c.run();
        const Detail before = drillDown(c.form, "綠茶", c.column);
        // Requiring rows here keeps two empty drill-downs from passing as equal.
        ASSERT_GT(before.rows.size(), 2u) << c.what;
        c.change();
        const Detail after = drillDown(c.form, "綠茶", c.column);
        EXPECT_EQ(after.caption, before.caption) << c.what;
        EXPECT_EQ(after.title, before.title) << c.what;
        EXPECT_EQ(after.rows, before.rows) << c.what;
    }
}

}  // namespace
