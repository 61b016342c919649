#pragma once
// The line grid of a document window: a string grid (row 0 the header, column
// 0 the product oid) whose editable columns take typed text in entry mode.
// Only editable cells can be selected, and only in entry mode. Number columns
// refuse text that is no number within range (`numberRefused`, the cell keeps
// its text); a quantity taken is shown grouped, as the totals are. The current line is drawn yellow, read-only columns grey. Enter
// (in a cell or its editor, which it closes first) emits `enterPressed` once
// control is back in the event loop, so that the handler may open modal
// windows. A refused text keeps its editor open on the cell: Enter then
// neither closes it nor moves on. Inside an editor Ctrl+A selects its text
// and Esc leaves the editor only.
#include "client/documents/document_window/document_lines.h"
#include "client/shell/grid/string_grid_view.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <set>


class LineGridModel : public StringGridModel {
    Q_OBJECT
public:
    explicit LineGridModel(QObject *parent = nullptr) : StringGridModel(parent) {}

    void setEditableColumns(std::set<int> columns) { editable = std::move(columns); }
    bool isEditableColumn(int column) const { return editable.count(column) > 0; }
    void setNumberColumns(const LineNumberColumns &columns) { numbers = columns; }
    void setRightAlignedColumns(std::set<int> columns) { rightAligned = std::move(columns); }
    // Greyed in every row but the current one.
    void setGreyColumns(std::set<int> columns) { grey = std::move(columns); }

    bool entryMode() const { return entry; }
    void setEntryMode(bool on);
    int currentLine() const { return current; }
    void setCurrentLine(int row);

    // A row without a product, as saving skips it.
    bool isBlankLine(int row) const override;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // A typed cell was stored (grid row and column, and its text before).
    void lineEdited(int row, int column, const QString &before);
    // A typed text was not stored; `message` says why.
    void numberRefused(int row, int column, const QString &message);

private:
    std::set<int> editable;
    LineNumberColumns numbers{-1, -1};
    std::set<int> rightAligned;
    std::set<int> grey;
    bool entry = true;
    int current = 1;
};

class LineGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editor open now, if any.
    QLineEdit *openEditor() const { return editor.data(); }

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    mutable QPointer<QLineEdit> editor;
};

class LineGrid : public StringGridView {
    Q_OBJECT
public:
    explicit LineGrid(QWidget *parent);

    LineGridModel &lines() const { return *model_; }

    // The grid row and column of the current cell; row -1 when none.
    int currentGridRow() const;
    int currentGridColumn() const;
    // Makes the cell current (when it can be selected) and scrolls to it.
    void selectCell(int row, int column);
    // Opens the cell editor on the current cell with its whole text selected.
    void startEditing();
    // The cell editor open now, if any.
    QLineEdit *openEditor() const;
    // Stores what the open editor holds and closes it. False when the text
    // was refused: the editor then stays open with it.
    bool finishEditing();
    // Scrolls to the last row once control is back in the event loop: rows
    // appended one after another (an entry of thousands) scroll once.
    void scrollToBottomSoon();

signals:
    void enterPressed();
    // A mouse press on a data row.
    void rowPressed(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void emitEnterLater();

    LineGridModel *model_;
    LineGridDelegate *delegate_;
    bool scrollPending = false;
};
