#pragma once
// Where the previous and next buttons of a record dialog lead in a paged
// list: the row above or below the one shown, across a page boundary when
// the row is the first or last of its page. Rows count from 1 (row 0 is the
// title row); `rowCount` includes the title row.

struct RowMove {
    enum class Page { same, previous, next };
    Page page = Page::same;
    // The row to select: on the same page, row 1 of the next page, or, for
    // the previous page, 0 meaning its last row.
    int row = 0;
};

bool hasPreviousRow(int row, bool previousPageEnabled);
bool hasNextRow(int row, int rowCount, bool nextPageEnabled);
RowMove previousRow(int row);
RowMove nextRow(int row, int rowCount);
