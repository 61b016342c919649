#pragma once
// The string grid behind every list and report window: a table of texts whose
// row 0 is the header (shown as the view's fixed header), with column widths
// in pixels, a row height, an optional totals row that stays last, and a sort
// that orders number texts by value.
//
// Rows are counted the grid's way: `rows()` includes the header row 0, and
// data rows are 1 .. rows() - 1. The Qt model side (rowCount(), data()) shows
// the data rows only, at Qt row = grid row - 1.
//
// Column 0 of list and report grids holds the record's oid, titled "ID" and
// `keyColumnWidth` pixels wide. A column of at most `hiddenColumnWidth` pixels
// (that one, or a raw value a report keeps for sorting) is neither shown,
// printed nor exported.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int defaultColumnWidth = 64;
    static constexpr int defaultRowHeight = 24;
    static constexpr int keyColumnWidth = 1;
    static constexpr int hiddenColumnWidth = 5;

    explicit StringGridModel(QObject *parent = nullptr);

    // Many changes at once (filling a report): inside a Batch no change sends
    // a signal of its own; the views are reset once when the batch ends.
    class Batch {
    public:
        explicit Batch(StringGridModel &model);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        StringGridModel &model;
    };

    // Shape. New rows and columns start empty; shrinking drops the cells.
    // There is always at least the header row and one column.
    int rows() const { return int(cells.size()); }
    int columns() const { return columnTotal; }
    void setRows(int rows);
    void setColumns(int columns);
    // Only the header row stays.
    void clearRows();

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QStringList row(int row) const;
    // Cells beyond `texts` become empty; texts beyond the columns are dropped.
    void setRow(int row, const QStringList &texts);
    // Sets the column count to the number of titles and fills row 0.
    void setHeader(const QStringList &titles);

    // Row editing for list windows. appendRow adds after the last row (before
    // the totals row when there is one) and returns the new row's index.
    int appendRow(const QStringList &texts);
    void insertRowAt(int row, const QStringList &texts);
    void removeRowAt(int row);
    // The data row whose column 0 holds this oid; -1 when none does.
    int findOid(std::int32_t oid) const;
    // A row a window keeps for entry that holds nothing yet (a document's
    // empty line): no data, left out of exports. None in a plain grid.
    virtual bool isBlankLine(int row) const;

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // A column too narrow to show anything: the hidden oid column 0, or a
    // raw value kept beside the shown one.
    bool isHiddenColumn(int column) const;
    // The sum of every column's width, hidden key column included.
    int totalWidth() const;
    int rowHeight() const { return rowPixels; }
    void setRowHeight(int pixels);

    // The last row (fill it first) is a totals row: it never takes part in a
    // sort and appendRow keeps it last.
    bool hasTotalsRow() const { return totalsRow; }
    void setTotalsRow(bool on) { totalsRow = on; }

    // Columns after this one hold numbers and are shown right-aligned;
    // -1: every column is text.
    int lastLeftColumn() const { return lastLeft; }
    void setLastLeftColumn(int column);
    // Further columns that hold numbers (true), shown right-aligned wherever
    // they stand; the rest follow lastLeftColumn.
    void setNumberColumns(std::vector<bool> columns);

    // Orders the data rows (not the header, not the totals row) by one
    // column. Cells that read as numbers ("1,234.50", "-3") compare by value
    // and come before texts; texts compare in Big5 order; the sort is stable.
    // The cell texts themselves are kept as they were.
    void sortRows(int column, Qt::SortOrder order);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // Around every sort, so that a window can keep its selection or rewrite
    // cells.
    void sortStarting(int column, Qt::SortOrder order);
    void sortFinished(int column, Qt::SortOrder order);
    void columnWidthChanged(int column, int width);
    void rowHeightChanged(int pixels);

private:
    bool validCell(int row, int column) const;
    QStringList paddedRow(const QStringList &texts) const;
    int sortableEnd() const;
    QVariant alignmentOf(int column) const;
    void beginChange();
    void endChange();

    std::vector<QStringList> cells;  // cells[row][column], row 0 = header
    std::vector<int> widths;
    int columnTotal = 1;
    int rowPixels = defaultRowHeight;
    int lastLeft = -1;
    std::vector<bool> numberColumns;
    bool totalsRow = false;
    int batchDepth = 0;
};
