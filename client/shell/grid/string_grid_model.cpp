/*
 * Keeps a grid as rows of strings whose row 0 is the header, exposing rows 1 onward as the model's
 * rows 0 onward and row 0 as horizontal header data. Every row is padded or cut to columnTotal
 * cells. Column widths, alignment flags and an optional totals row, which stays last, are kept
 * beside the cells. Changes emit fine-grained signals, except inside a Batch, where one model
 * reset covers them all; sortRows reorders the data rows and remaps persistent indexes.
 */
#include "client/shell/grid/string_grid_model.h"

#include "client/shell/grid/grid_sort_key.h"

#include <algorithm>
#include <numeric>

StringGridModel::StringGridModel(QObject *parent)
    : QAbstractTableModel(parent), cells(1, QStringList(1)), widths(1, defaultColumnWidth)
{
}

StringGridModel::Batch::Batch(StringGridModel &model) : model(model)
{
    // Only the outermost Batch begins and ends the reset, so batches can nest; while one is open,
    // the setters skip their own signals.
    if (model.batchDepth++ == 0)
        model.beginResetModel();
}

StringGridModel::Batch::~Batch()
{
    if (--model.batchDepth == 0)
        model.endResetModel();
}

void StringGridModel::beginChange()
{
    // Inside a batch, the open reset already covers the change.
    if (batchDepth == 0)
        beginResetModel();
}

void StringGridModel::endChange()
{
    if (batchDepth == 0)
        endResetModel();
}

bool StringGridModel::validCell(int row, int column) const
{
    return row >= 0 && row < rows() && column >= 0 && column < columnTotal;
}

QStringList StringGridModel::paddedRow(const QStringList &texts) const
{
    // Texts longer than the grid are cut, and shorter ones are padded with empty strings.
    QStringList padded = texts.mid(0, columnTotal);
    while (padded.size() < columnTotal)
        padded.append(QString());
    return padded;
}

void StringGridModel::setRows(int count)
{
    // At least the header row remains; shrinking drops rows from the end, a totals row included.
    count = std::max(count, 1);
    if (count == rows())
        return;
    beginChange();
    cells.resize(std::size_t(count), QStringList(columnTotal));
    endChange();
}

void StringGridModel::clearRows()
{
    setRows(1);
}

void StringGridModel::setColumns(int count)
{
    count = std::max(count, 1);
    if (count == columnTotal)
        return;
    beginChange();
    columnTotal = count;
    // Every row is cut or padded to the new count, and new columns get defaultColumnWidth.
    for (QStringList &row : cells)
        row = paddedRow(row);
    widths.resize(std::size_t(count), defaultColumnWidth);
    endChange();
}

QString StringGridModel::cell(int row, int column) const
{
    return validCell(row, column) ? cells[std::size_t(row)][column] : QString();
}

void StringGridModel::setCell(int row, int column, const QString &text)
{
    // Writing a cell its own text again is no change: no view redraws it.
    if (!validCell(row, column) || cells[std::size_t(row)][column] == text)
        return;
    cells[std::size_t(row)][column] = text;
    if (batchDepth > 0)
        return;
    // Grid row 0 is the header, so it signals a header change; grid row r is model row r-1.
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    else
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

QStringList StringGridModel::row(int row) const
{
    return row >= 0 && row < rows() ? cells[std::size_t(row)] : QStringList();
}

void StringGridModel::setRow(int row, const QStringList &texts)
{
    if (row < 0 || row >= rows())
        return;
    cells[std::size_t(row)] = paddedRow(texts);
    if (batchDepth > 0)
        return;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnTotal - 1);
    else
        emit dataChanged(index(row - 1, 0), index(row - 1, columnTotal - 1));
}

void StringGridModel::setHeader(const QStringList &titles)
{
    // setColumns resets the model when the count changes; an empty list still leaves one column.
    setColumns(int(titles.size()));
    setRow(0, titles);
}

int StringGridModel::appendRow(const QStringList &texts)
{
    // With a totals row, new rows go before it: a header, three data rows and totals make 5 rows,
    // so the new row lands at 4.
    const int row = totalsRow && rows() > 1 ? rows() - 1 : rows();
    insertRowAt(row, texts);
    return row;
}

void StringGridModel::insertRowAt(int row, const QStringList &texts)
{
    // The row is clamped so that nothing goes above the header, and rows() appends at the end.
    row = std::clamp(row, 1, rows());
    if (batchDepth == 0)
        beginInsertRows({}, row - 1, row - 1);
    cells.insert(cells.begin() + row, paddedRow(texts));
    if (batchDepth == 0)
        endInsertRows();
}

void StringGridModel::removeRowAt(int row)
{
    // The header row cannot be removed.
    if (row < 1 || row >= rows())
        return;
    if (batchDepth == 0)
        beginRemoveRows({}, row - 1, row - 1);
    cells.erase(cells.begin() + row);
    if (batchDepth == 0)
        endRemoveRows();
}

int StringGridModel::findOid(std::int32_t oid) const
{
    // Column 0 holds the oid as decimal text; the first matching data row wins, and -1 means none
    // matched.
    const QString key = QString::number(oid);
    for (int row = 1; row < rows(); ++row)
        if (cells[std::size_t(row)][0] == key)
            return row;
    return -1;
}

bool StringGridModel::isBlankLine(int) const
{
    // This grid has no blank lines; buildExportTable skips rows for which this answers true.
    return false;
}

int StringGridModel::columnWidth(int column) const
{
    return column >= 0 && column < columnTotal ? widths[std::size_t(column)] : 0;
}

void StringGridModel::setColumnWidth(int column, int width)
{
    // A negative width is stored as 0, and the signal carries the stored width.
    if (column < 0 || column >= columnTotal || widths[std::size_t(column)] == width)
        return;
    widths[std::size_t(column)] = std::max(width, 0);
    emit columnWidthChanged(column, widths[std::size_t(column)]);
}

bool StringGridModel::isHiddenColumn(int column) const
{
    // Columns this narrow count as hidden and are left out of the export.
    return validCell(0, column) && widths[std::size_t(column)] <= hiddenColumnWidth;
}

int StringGridModel::totalWidth() const
{
    // Hidden columns are counted too.
    return std::accumulate(widths.begin(), widths.end(), 0);
}

void StringGridModel::setRowHeight(int pixels)
{
    // Heights below 1 are ignored.
    if (pixels == rowPixels || pixels < 1)
        return;
    rowPixels = pixels;
    emit rowHeightChanged(pixels);
}

void StringGridModel::setNumberColumns(std::vector<bool> columns)
{
    numberColumns = std::move(columns);
    // Only alignment depends on these flags, so the headers and every data row are asked to
    // refresh their alignment; rows()-2 is the last model row.
    if (batchDepth == 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnTotal - 1);
    if (batchDepth == 0 && rows() > 1)
        emit dataChanged(index(0, 0), index(rows() - 2, columnTotal - 1), {Qt::TextAlignmentRole});
}

void StringGridModel::setLastLeftColumn(int column)
{
    lastLeft = column;
    if (batchDepth == 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnTotal - 1);
    if (batchDepth == 0 && rows() > 1)
        emit dataChanged(index(0, 0), index(rows() - 2, columnTotal - 1), {Qt::TextAlignmentRole});
}

int StringGridModel::sortableEnd() const
{
    // A totals row stays last and out of the sort.
    return totalsRow && rows() > 1 ? rows() - 1 : rows();
}

void StringGridModel::sortRows(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnTotal)
        return;
    // sortStarting and sortFinished are emitted even when there is nothing to reorder.
    emit sortStarting(column, order);
    const int first = 1;
    const int end = sortableEnd();
    // Fewer than two data rows need no sorting.
    if (end - first > 1) {
        std::vector<GridSortKey> keys;
        keys.reserve(std::size_t(end - first));
        for (int row = first; row < end; ++row)
            keys.push_back(gridSortKey(cells[std::size_t(row)][column]));
        std::vector<int> ranking(keys.size());
        std::iota(ranking.begin(), ranking.end(), 0);
        // stable_sort over row positions keeps rows with equal keys in their old order in both
        // directions, since descending only swaps the operands.
        std::stable_sort(ranking.begin(), ranking.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[std::size_t(a)] < keys[std::size_t(b)]
                                               : keys[std::size_t(b)] < keys[std::size_t(a)];
        });

        if (batchDepth == 0)
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<QStringList> sorted;
        sorted.reserve(ranking.size());
        // newPlace maps each old position to its new one: keys 30, 10, 20 sorted ascending give
        // ranking 1, 2, 0, so the row holding 30 moves from position 0 to 2.
        std::vector<int> newPlace(ranking.size());
        for (std::size_t place = 0; place < ranking.size(); ++place) {
            sorted.push_back(std::move(cells[std::size_t(first + ranking[place])]));
            newPlace[std::size_t(ranking[place])] = int(place);
        }
        std::move(sorted.begin(), sorted.end(), cells.begin() + first);
        if (batchDepth == 0) {
            // Persistent indexes, such as the current cell and the selection, move with their
            // rows. Model rows are one less than grid rows, and a totals row keeps its place.
            const QModelIndexList before = persistentIndexList();
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex &old : before) {
                const int gridRow = old.row() + 1;
                const int moved = gridRow >= first && gridRow < end
                                      ? first + newPlace[std::size_t(gridRow - first)]
                                      : gridRow;
                after.append(index(moved - 1, old.column()));
            }
            changePersistentIndexList(before, after);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        }
    }
    emit sortFinished(column, order);
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table with no children; the header row is not counted.
    return parent.isValid() ? 0 : rows() - 1;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(index.column());
    return {};
}

QVariant StringGridModel::alignmentOf(int column) const
{
    // A column is right-aligned when it lies past lastLeft (when that is set) or is flagged in
    // numberColumns.
    const bool numeric = (lastLeft >= 0 && column > lastLeft) ||
                         (column >= 0 && column < int(numberColumns.size()) && numberColumns[std::size_t(column)]);
    return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter) | (numeric ? Qt::AlignRight : Qt::AlignLeft));
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return cell(0, section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return alignmentOf(section);
    // Vertical headers fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

void StringGridModel::sort(int column, Qt::SortOrder order)
{
    // Sorts started by a view go through sortRows too.
    sortRows(column, order);
}
