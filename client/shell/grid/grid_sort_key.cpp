/*
 * Orders grid cells for sorting: a trimmed cell that parses as a number sorts by value before
 * every text, and other texts compare bytewise, as Big5 when convertible, else as UTF-8.
 */
#include "client/shell/grid/grid_sort_key.h"

#include "common/core/big5.h"
#include "common/core/number_text.h"

bool GridSortKey::operator<(const GridSortKey &other) const
{
    if (isNumber != other.isNumber)
        return isNumber;
    if (isNumber)
        return number < other.number;
    return text < other.text;
}

GridSortKey gridSortKey(const QString &cell)
{
    GridSortKey key;
    const std::string utf8 = cell.trimmed().toStdString();
    if (tryParseFloatText(utf8, key.number)) {
        key.isNumber = true;
        return key;
    }
    if (!tryUtf8ToBig5(utf8, key.text))
        key.text = utf8;
    return key;
}
