// Times the report grid at the size of the large shop's stock report:
// filling, sorting (numbers and texts), scrolling through and laying the
// grid out on pages. Prints one line per figure.
//
//     bench_grid [rows]        (default 100000; runs offscreen without a display)
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/print/title_block.h"
#include "common/core/number_text.h"
#include "common/widgets/font_aliases.h"

#include <QApplication>
#include <QScrollBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Wall-clock seconds from a steady clock, which system time changes do not affect.
double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char *what, int rows, double seconds)
{
    std::printf("%-34s %8d rows %9.3f s\n", what, rows, seconds);
}

// One stock-report row of eight texts. Values are scattered by multiplying the row and taking a
// remainder, so sorting really reorders them. Row 1 gives quantity 2919 - 100 = 2819, cost 4729 /
// 100 = 47.29 and amount 2819 × 47.29. The name part takes only a limited set of values, so
// sorting by name meets ties.
QStringList reportRow(int row)
{
    const double quantity = (row * 7919) % 5000 - 100;
    const double cost = ((row * 104729) % 100000) / 100.0;
    return {QString::number(row),
            QString("P%1").arg((row * 31) % 1000003, 7, 10, QChar('0')),
            QString("商品名稱%1").arg((row * 17) % 9973),
            QString("類別%1").arg(row % 40),
            QString::fromStdString(formatNumber(quantity, true, 2)),
            QString::fromStdString(formatNumber(cost, false, 2)),
            QString::fromStdString(formatNumber(quantity * cost, false, 2)),
            QString::fromStdString(formatNumber(cost * 1.3, false, 2))};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useFontAliases();
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;

    StringGridView view;
    view.resize(1000, 700);
    view.show();
    StringGridModel &grid = view.grid();
    grid.setHeader({"ID", "編號", "名稱", "類別", "數量", "成本", "金額", "售價"});
    grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
    grid.setLastLeftColumn(3);

    // The texts are made first: a report window reads them from the reply.
    std::vector<QStringList> texts;
    texts.reserve(std::size_t(rows));
    for (int row = 1; row <= rows; ++row)
        texts.push_back(reportRow(row));
    // The texts are built beforehand so that only grid work is timed. The batch lives inside the
    // lambda, so its end falls within the measured span.
    report("fill", rows, secondsOf([&] {
               StringGridModel::Batch batch(grid);
               // Data go to rows 1..rows and the totals row to rows + 1.
               grid.setRows(rows + 2);
               for (int row = 1; row <= rows; ++row)
                   grid.setRow(row, texts[std::size_t(row - 1)]);
               grid.setRow(rows + 1, {"", "合計"});
               grid.setTotalsRow(true);
           }));
    // Lets pending events settle before the sort timings begin.
    QApplication::processEvents();

    // Column 6 holds formatted amounts, column 2 the names and column 1 the zero-padded codes.
    report("sort by amount (numbers)", rows, secondsOf([&] { grid.sortRows(6, Qt::DescendingOrder); }));
    report("sort by name (texts)", rows, secondsOf([&] { grid.sortRows(2, Qt::AscendingOrder); }));
    report("sort by code again", rows, secondsOf([&] { grid.sortRows(1, Qt::AscendingOrder); }));

    QScrollBar *bar = view.verticalScrollBar();
    const int steps = 200;
    const double scrolling = secondsOf([&] {
        for (int step = 1; step <= steps; ++step) {
            // Each step moves one 200th of the range further; e.g. step 100 puts the bar at half
            // its maximum. repaint() paints at once, so drawing falls inside the timing.
            bar->setValue(bar->maximum() * step / steps);
            view.viewport()->repaint();
        }
    });
    report("scroll top to bottom, 200 repaints", rows, scrolling);
    // The average over the 200 steps.
    report("  one scroll step with its repaint", rows, scrolling / steps);

    PageDocument pages;
    pages.setOrientation(QPageLayout::Landscape);
    QFont font(printFontFamily);
    font.setPointSize(9);
    report("lay out on pages", rows, secondsOf([&] {
               printTitleBlock(pages, "全家福商店", "存貨報表", "");
               printGridRows(pages, 50, 130, grid, GridPrintStyle{font, 3, false});
           }));
    // Shows how many landscape pages the layout produced.
    std::printf("%-34s %8d pages\n", "pages laid out", pages.pageCount());
    return 0;
}
