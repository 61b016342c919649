/*
 * Keeps the page start, the learnt page size and the last page's counts, from which the buttons
 * and labels are derived.
 */
#include "client/shell/listlogic/list_paging.h"

#include <algorithm>

// Clamped at 0, so a short first page never leads to a negative start.
std::int32_t ListPaging::previousStart() const { return std::max(0, startRow - rowsPerPage); }

void ListPaging::pageArrived(std::int32_t start, std::int32_t total, std::int32_t rows) {
    startRow = std::max(0, start);
    total_ = std::max(0, total);
    rows_ = std::max(0, rows);
    rowsPerPage = std::max(rowsPerPage, rows_);
}

void ListPaging::rowAdded() {
    ++total_;
    ++rows_;
}

std::string ListPaging::totalText() const { return "總數: " + std::to_string(total_); }

std::string ListPaging::displayText() const {
    if (rows_ == 0) return "顯示: 0-0";
    return "顯示: " + std::to_string(startRow + 1) + "-" + std::to_string(startRow + rows_);
}

// With startRow 100 and rowsPerPage 50 this gives page 3; a total of 101 gives a pageCount of 3.
std::int32_t ListPaging::pageNumber() const { return rowsPerPage > 0 ? startRow / rowsPerPage + 1 : 1; }

std::int32_t ListPaging::pageCount() const {
    return rowsPerPage > 0 && total_ > 0 ? (total_ - 1) / rowsPerPage + 1 : 1;
}
