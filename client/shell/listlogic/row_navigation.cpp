/*
 * Picks the row to move to from the row shown, the row count and whether paging is possible.
 */
#include "client/shell/listlogic/row_navigation.h"

bool hasPreviousRow(int row, bool previousPageEnabled) { return previousPageEnabled || row > 1; }

bool hasNextRow(int row, int rowCount, bool nextPageEnabled) { return nextPageEnabled || row < rowCount - 1; }

RowMove previousRow(int row) {
    if (row <= 1) return {RowMove::Page::previous, 0};
    return {RowMove::Page::same, row - 1};
}

RowMove nextRow(int row, int rowCount) {
    // With rowCount 11, the title plus ten rows, row 10 leads to row 1 of the next page.
    if (row >= rowCount - 1) return {RowMove::Page::next, 1};
    return {RowMove::Page::same, row + 1};
}
