/*
 * Tests StringGridModel and StringGridView. The model sorts numbers by value ahead of texts and
 * orders texts in Big5. Row 0 holds the header and stays first, and the totals row stays last
 * through sorts and appends. The view takes its column widths from the model and keeps its
 * selection on the same record through a header-click sort.
 */
#include "client/shell/grid/string_grid_model.h"
#include "client/shell/grid/string_grid_view.h"
#include "tests/support/test_application.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// Readable failures.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class StringGrid : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }

    // A report grid: key column, name, amount; the last row holds the totals.
    static void fillReport(StringGridModel &grid)
    {
        grid.setHeader({"ID", "名稱", "金額"});
        grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
        // The Batch lasts until fillReport returns. The totals row is declared only after all four
        // rows are in, so the last row appended becomes the totals row.
        StringGridModel::Batch batch(grid);
        grid.appendRow({"3", "乙", "1,234.50"});
        grid.appendRow({"7", "甲", "-5"});
        grid.appendRow({"9", "丙", "98"});
        grid.appendRow({"", "合計", "1,327.50"});
        grid.setTotalsRow(true);
    }

    // Row 0 is part of the result, which is why every expected column starts with its header text.
    static QStringList column(const StringGridModel &grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid.rows(); ++row)
            texts.append(grid.cell(row, column));
        return texts;
    }
};

TEST_F(StringGrid, SortOrdersNumbersByValueKeepsTotalsLastAndTextsUnchanged)
{
    StringGridModel grid;
    fillReport(grid);
    QSignalSpy before(&grid, &StringGridModel::sortStarting);
    QSignalSpy after(&grid, &StringGridModel::sortFinished);

    grid.sortRows(2, Qt::AscendingOrder);
    // Amounts compare as numbers despite the thousands comma: -5 < 98 < 1,234.50. The totals row
    // keeps its last place even though it is not the largest value here.
    EXPECT_EQ(column(grid, 2), (QStringList{"金額", "-5", "98", "1,234.50", "1,327.50"}));
    // The key column moves with its rows, so this shows whole rows were reordered.
    EXPECT_EQ(column(grid, 0), (QStringList{"ID", "7", "9", "3", ""}));

    grid.sortRows(2, Qt::DescendingOrder);
    EXPECT_EQ(column(grid, 2), (QStringList{"金額", "1,234.50", "98", "-5", "1,327.50"}));
    // Each sortRows call emits exactly one sortStarting and one sortFinished.
    EXPECT_EQ(before.count(), 2);
    EXPECT_EQ(after.count(), 2);

    // Rows appended to a grid with totals go above the totals row.
    EXPECT_EQ(grid.appendRow({"11", "丁", "1"}), 4);
    // The new row took index 4, and the totals row moved down to 5.
    EXPECT_EQ(grid.cell(grid.rows() - 1, 1), "合計");
}

TEST_F(StringGrid, TextsSortInBig5OrderAfterNumbers)
{
    StringGridModel grid;
    grid.setHeader({"ID", "名稱"});
    for (const char *name : {"丙", "10", "甲", "", "2", "乙"})
        grid.appendRow({"1", QString::fromUtf8(name)});
    grid.sortRows(1, Qt::AscendingOrder);
    // Big5: 乙 (A441) < 丙 (A4FE) < 甲 (A5D2); an empty cell is the smallest text.
    EXPECT_EQ(column(grid, 1), (QStringList{"名稱", "2", "10", "", "乙", "丙", "甲"}));
}

TEST_F(StringGrid, ViewFollowsWidthsSelectsOidsAndSignalsActivation)
{
    StringGridView view;
    StringGridModel &grid = view.grid();
    fillReport(grid);
    grid.setColumnWidth(1, 120);
    view.resize(400, 300);
    view.show();

    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), StringGridModel::keyColumnWidth);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 120);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal), QVariant("名稱"));
    // With no row selected, the oid reads 0.
    EXPECT_EQ(view.selectedOid(), 0);

    view.selectGridRow(2);
    EXPECT_EQ(view.selectedRow(), 2);
    // Row 2 holds key "7", so the selected oid is read from the key column.
    EXPECT_EQ(view.selectedOid(), 7);

    // The selection follows its row through a header-click sort.
    QSignalSpy activated(&view, &StringGridView::rowActivated);
    // Clicking the amount header sorts ascending, which moves the -5 row (key 7) to row 1.
    emit view.horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(view.selectedOid(), 7);
    EXPECT_EQ(view.selectedRow(), 1);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    // The activation signal carries the selected row, 1.
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);

    // Refilling in a batch keeps the widths the grid was given.
    {
        // The batch ends at the closing brace. The widths set earlier survive clearRows.
        StringGridModel::Batch batch(grid);
        grid.clearRows();
        grid.appendRow({"5", "新", "1"});
    }
    EXPECT_EQ(grid.columnWidth(1), 120);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), StringGridModel::keyColumnWidth);
    EXPECT_EQ(grid.findOid(5), 1);
    grid.removeRowAt(1);
    // Removing row 1 leaves only the header row.
    EXPECT_EQ(grid.rows(), 1);
}

} // namespace
