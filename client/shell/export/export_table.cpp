/*
 * Turns a grid into an ExportTable. It keeps the visible columns with their widths and a numeric
 * flag for each. It puts the non-empty title lines in the first cell, followed by two spacer rows,
 * then the grid's rows from the header down, leaving out rows the grid reports as blank lines. A
 * column counts as numeric when it lies past lastLeftColumn or when holdsNumbers finds only
 * grid-style numbers in it.
 */
#include "client/shell/export/export_table.h"

#include "client/shell/grid/string_grid_model.h"
#include "common/core/number_text.h"

namespace {

// A number as the grids write one: digits grouped by separators, decimals
// after a point, no leading zero ("1,234.50", "7.00", "-3").
bool isGridNumberText(const QString &text)
{
    // tryParseFloatText screens out non-numbers; the checks below then require the exact shape the
    // grids write, so "007" fails on its leading zero.
    double value = 0;
    if (!tryParseFloatText(text.toStdString(), value))
        return false;
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    const QString whole = digits.section(QLatin1Char('.'), 0, 0);
    if (whole.isEmpty() || (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))))
        return false;
    const QString bare = QString(whole).remove(QLatin1Char(','));
    for (const QChar digit : bare)
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return false;
    // The whole part must equal its bare digits regrouped by groupThousands, so separators are
    // accepted only where that function puts them.
    return QString::fromStdString(groupThousands(bare.toStdString())) == whole;
}

// A text column that holds numbers all the same: every data cell a number in
// the grids' form and at least one with a point or separator, which no code
// or barcode carries.
bool holdsNumbers(const StringGridModel &grid, int column)
{
    bool marked = false;
    bool any = false;
    // Row 0 is the header, and empty cells neither count nor disqualify. A column of "123" and
    // "456" is all numbers but unmarked, so it stays text, while "001" fails at once.
    for (int row = 1; row < grid.rows(); ++row) {
        const QString text = grid.cell(row, column);
        if (text.isEmpty())
            continue;
        if (!isGridNumberText(text))
            return false;
        any = true;
        marked = marked || text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
    }
    return any && marked;
}

} // namespace

ExportTable buildExportTable(const std::array<QString, 3> &titleBlock, const StringGridModel &grid,
                             int lastLeftColumn)
{
    ExportTable table;
    std::vector<int> kept;
    for (int column = 0; column < grid.columns(); ++column) {
        if (grid.isHiddenColumn(column))
            continue;
        kept.push_back(column);
        table.columnWidths.push_back(grid.columnWidth(column));
        table.numericColumns.push_back((lastLeftColumn != -1 && column > lastLeftColumn) ||
                                       holdsNumbers(grid, column));
    }
    // QStringList(n) holds n empty strings, so padding rows match the kept column count.
    const auto emptyRow = [&] { return QStringList(qsizetype(kept.size())); };

    for (const QString &line : titleBlock) {
        if (line.isEmpty())
            continue;
        QStringList row = emptyRow();
        // With no visible column the row stays empty, and the title text is dropped.
        if (!row.isEmpty())
            row[0] = line;
        table.rows.push_back(row);
    }
    // The two spacer rows follow only when at least one title line was kept: titles {"Sales", "",
    // "Branch A"} give two title rows and two spacers, so titleRows is 4 and the header sits at
    // index 4.
    if (!table.rows.empty()) {
        table.rows.push_back(emptyRow());
        table.rows.push_back(emptyRow());
    }
    table.titleRows = int(table.rows.size());

    table.rows.reserve(table.rows.size() + std::size_t(grid.rows()));
    for (int row = 0; row < grid.rows(); ++row) {
        // The base model answers false for every row, so only models that override isBlankLine
        // lose rows here.
        if (grid.isBlankLine(row))
            continue;
        QStringList cells;
        cells.reserve(qsizetype(kept.size()));
        for (int column : kept)
            cells.append(grid.cell(row, column));
        table.rows.push_back(cells);
    }
    return table;
}
