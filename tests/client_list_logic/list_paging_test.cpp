/*
 * Tests ListPaging, which turns the start row, total and row count of an arrived page into the
 * "總數" and "顯示" labels, the previous and next button states, page numbers and the start rows to
 * ask for. pageArrived is fed directly. rowAdded counts a record the window saved itself, and
 * restart returns to the first row.
 */
#include "client/shell/listlogic/list_paging.h"

#include <gtest/gtest.h>

namespace {

struct PageCase {
    const char *what;
    std::int32_t startRow;
    std::int32_t total;
    std::int32_t rows;
    const char *display;
    bool previous;
    bool next;
};

TEST(ListPaging, LabelsAndButtonsOfAPage) {
    // Display runs from startRow+1 to startRow+rows, or reads 0-0 with no rows. Previous is
    // enabled when startRow > 0, and next when startRow+rows < total: for example 0+20 < 21
    // enables next, while 20+20 = 40 does not.
    const PageCase cases[] = {
        {"empty selection", 0, 0, 0, "顯示: 0-0", false, false},
        {"one short page", 0, 7, 7, "顯示: 1-7", false, false},
        {"full page with more behind", 0, 21, 20, "顯示: 1-20", false, true},
        {"page ending exactly at the total", 20, 40, 20, "顯示: 21-40", true, false},
        {"last row alone", 20, 21, 1, "顯示: 21-21", true, false},
        {"rows gone since the last page", 40, 30, 0, "顯示: 0-0", true, false},
    };
    for (const PageCase &c : cases) {
        ListPaging paging;
        paging.pageArrived(c.startRow, c.total, c.rows);
        EXPECT_EQ(paging.totalText(), "總數: " + std::to_string(c.total)) << c.what;
        EXPECT_EQ(paging.displayText(), c.display) << c.what;
        EXPECT_EQ(paging.previousEnabled(), c.previous) << c.what;
        EXPECT_EQ(paging.nextEnabled(), c.next) << c.what;
    }
}

// A record the window stored itself joins the rows shown and the count.
TEST(ListPaging, AStoredRowCountsAsShownAndSelected) {
    struct Case {
        const char *what;
        std::int32_t startRow, total, rows;
        const char *total_, *display;
        bool next;
    };
    const Case cases[] = {
        {"first save into an empty list", 0, 0, 0, "總數: 1", "顯示: 1-1", false},
        {"a short page", 0, 3, 3, "總數: 4", "顯示: 1-4", false},
        {"a full first page with more behind", 0, 40, 25, "總數: 41", "顯示: 1-26", true},
    };
    for (const Case &c : cases) {
        ListPaging paging;
        paging.pageArrived(c.startRow, c.total, c.rows);
        paging.rowAdded();
        EXPECT_EQ(paging.totalText(), c.total_) << c.what;
        EXPECT_EQ(paging.displayText(), c.display) << c.what;
        EXPECT_EQ(paging.nextEnabled(), c.next) << c.what;
    }
}

TEST(ListPaging, PageSizeIsTheLargestPageSeenAndStepsBothWays) {
    ListPaging paging;
    // Before any page arrives the page size is unknown, so the next start is the first row.
    EXPECT_EQ(paging.nextStart(), 0) << "nothing known about the page size yet";

    paging.pageArrived(paging.nextStart(), 45, 20);
    paging.pageArrived(paging.nextStart(), 45, 20);
    EXPECT_EQ(paging.nextStart(), 40);
    EXPECT_EQ(paging.startRow, 20) << "a page asked for is not yet a page shown";
    // rowsPerPage holds the largest page seen, so 5 rows leave it at 20. Page number is 40/20+1 =
    // 3, and page count is 45 divided by 20 rounded up, also 3.
    paging.pageArrived(paging.nextStart(), 45, 5);  // a short last page does not shrink the step
    EXPECT_EQ(paging.startRow, 40);
    EXPECT_EQ(paging.rowsPerPage, 20);
    EXPECT_EQ(paging.pageNumber(), 3);
    EXPECT_EQ(paging.pageCount(), 3);

    EXPECT_EQ(paging.previousStart(), 20);
    paging.pageArrived(5, 45, 20);
    // 5 - 20 would be negative, so the previous start is held at row 0.
    EXPECT_EQ(paging.previousStart(), 0) << "never below the first row";

    paging.startRow = 40;
    paging.restart();
    EXPECT_EQ(paging.startRow, 0);
}

// With no rows and no total, the page number and page count both read 1 rather than 0.
TEST(ListPaging, PrintPagesBeforeAnythingIsKnown) {
    ListPaging paging;
    paging.pageArrived(0, 0, 0);
    EXPECT_EQ(paging.pageNumber(), 1);
    EXPECT_EQ(paging.pageCount(), 1);
}

}  // namespace
