#pragma once
// The paging of a list window that asks the server for one page at a time:
// where the page starts, how far the page buttons step, and what the labels
// and buttons show once a page has arrived. The page size is learnt from the
// replies (the largest page seen) and never shrinks. `startRow` moves only
// when a page arrived: a request that failed leaves it at the rows shown.
#include <cstdint>
#include <string>

class ListPaging {
public:
    std::int32_t startRow = 0;     // the List request's start
    std::int32_t rowsPerPage = 0;  // the largest page seen so far

    // A new search starts from the first row.
    void restart() { startRow = 0; }
    // Where the page buttons lead from the page shown.
    std::int32_t previousStart() const;
    std::int32_t nextStart() const { return startRow + rowsPerPage; }

    // Records a page of `rows` data rows from `start` out of a selection of
    // `total`.
    void pageArrived(std::int32_t start, std::int32_t total, std::int32_t rows);
    // A record this window stored now shows as one more row of the page and
    // of the selection.
    void rowAdded();

    // "總數: <total>" and "顯示: <first>-<last>" of the rows shown ("顯示: 0-0"
    // when there are none).
    std::string totalText() const;
    std::string displayText() const;
    bool previousEnabled() const { return startRow != 0; }
    bool nextEnabled() const { return startRow + rows_ < total_; }

    std::int32_t total() const { return total_; }
    // Page numbers of a print title: the page at `startRow` and the number of
    // pages, both 1 while nothing is known about the page size.
    std::int32_t pageNumber() const;
    std::int32_t pageCount() const;

private:
    std::int32_t total_ = 0;
    std::int32_t rows_ = 0;
};
