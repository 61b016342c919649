/*
 * Implements the line grid's model, delegate and view. The model keeps the cell texts with row 0
 * as the header, so each view row is one less than its grid row; it also decides which cells can
 * be edited, their colours and the number checks. The delegate watches its editor's keys and
 * focus, and reports Enter instead of storing the text itself. The view handles that Enter by
 * storing the text through finishEditing. Only when the text is accepted does it emit its own
 * enterPressed, on a zero timer.
 */
#include "client/documents/document_window/line_grid.h"

#include "client/documents/document_window/document_lines.h"
#include "client/shell/grid/open_editor.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

void LineGridModel::setEntryMode(bool on) {
    // A reset rather than a data change: flags depend on `entry` for every cell, so the views must
    // ask again which cells can be edited and selected.
    beginResetModel();
    entry = on;
    endResetModel();
}

void LineGridModel::setCurrentLine(int row) {
    if (row == current) return;
    current = row;
    // Repaints the background of every data row (view rows 0 to rows()-2), which covers both the
    // old and the new yellow line. With only the header row there is nothing to repaint.
    if (rows() > 1) emit dataChanged(index(0, 0), index(rows() - 2, columns() - 1), {Qt::BackgroundRole});
}

bool LineGridModel::isBlankLine(int row) const {
    bool isNumber = false;
    // Column 0 holds the product oid. An empty cell, one that is not a number, or "0" makes a
    // blank line; "17" does not. The header row and rows past the end are never blank.
    return row >= 1 && row < rows() && (cell(row, 0).trimmed().toInt(&isNumber) == 0 || !isNumber);
}

Qt::ItemFlags LineGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Outside entry mode, or in a column that cannot be edited, a cell cannot even be selected, so
    // a click there does not make it current.
    if (entry && isEditableColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

QVariant LineGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    switch (role) {
    case Qt::EditRole:
        return cell(row, index.column());
    case Qt::BackgroundRole:
        // The current line's yellow takes priority over a grey column.
        if (row == current) return QColor(Qt::yellow);
        return grey.count(index.column()) ? QColor(240, 240, 240) : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter) |
                                   (rightAligned.count(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return StringGridModel::data(index, role);
    }
}

bool LineGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = index.row() + 1;
    const QString text = value.toString();
    // Returning false here is what keeps the editor open on a refused text.
    if (const std::optional<QString> problem = lineCellProblem(numbers, index.column(), cell(0, index.column()), text)) {
        emit numberRefused(row, index.column(), *problem);
        return false;
    }
    // A quantity takes the form of every other quantity ("9000" shows as "9,000").
    const QString shown = index.column() == numbers.quantity ? briefNumber(*readLineQuantity(text)) : text;
    const QString before = cell(row, index.column());
    // Typing the same text again stores nothing and emits no lineEdited, so it does not count as a
    // change.
    if (shown == before) return true;
    setCell(row, index.column(), shown);
    emit lineEdited(row, index.column(), before);
    return true;
}

QWidget *LineGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    QWidget *made = QStyledItemDelegate::createEditor(parent, option, index);
    editor = qobject_cast<QLineEdit *>(made);
    return made;
}

bool LineGridDelegate::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The grid stores the text and closes the editor, unless the text
        // is refused.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Swallowed so that the base delegate does not store the text and close the editor
            // itself. The grid's handler stores it through finishEditing and leaves the editor
            // open when the text is refused.
            emit enterPressed();
            return true;
        }
    }
    // A message or question over the window (a refused number among them)
    // takes the focus for a while: the editor stays open with what it holds.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Returning here without calling the base filter skips its store-and-close when focus is
        // lost.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        // Ctrl+A selects the editor's text; outside an editor it is the
        // window's new-line key.
        if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_A)) {
            event->accept();
            return true;
        }
        // Esc in an editor undoes the typing; it does not close the window.
        if (key == QKeyCombination(Qt::Key_Escape)) {
            event->accept();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

namespace {

LineGridModel *newLineModel() { return new LineGridModel(); }

} // namespace

LineGrid::LineGrid(QWidget *parent) : StringGridView(parent, newLineModel()) {
    // The model made by newLineModel comes back through grid(); parenting it to the view ties its
    // lifetime to the grid.
    model_ = static_cast<LineGridModel *>(&grid());
    model_->setParent(this);
    delegate_ = new LineGridDelegate(this);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // There is no CurrentChanged trigger: moving between cells does not open an editor, but typing
    // does.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setSortOnHeaderClick(false);
    connect(delegate_, &LineGridDelegate::enterPressed, this, [this] {
        // Only an accepted text leads on to enterPressed; a refused one leaves the editor open and
        // emits nothing.
        if (finishEditing()) emitEnterLater();
    });
}

int LineGrid::currentGridRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int LineGrid::currentGridColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void LineGrid::selectCell(int row, int column) {
    // Row 0 is the header and has no view row; it and rows past the end are ignored.
    if (row < 1 || row >= model_->rows()) return;
    const QModelIndex target = model_->index(row - 1, column);
    setCurrentIndex(target);
    scrollTo(target);
}

void LineGrid::startEditing() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(model_->flags(current) & Qt::ItemIsEditable)) return;
    setFocus();
    // While an editor is already open, edit is not called again, so the editor keeps its text and
    // the text is only selected.
    if (state() != QAbstractItemView::EditingState) edit(current);
    if (QLineEdit *editor = delegate_->openEditor()) editor->selectAll();
}

QLineEdit *LineGrid::openEditor() const {
    // A closed editor lives on until it is deleted later.
    return state() == QAbstractItemView::EditingState ? delegate_->openEditor() : nullptr;
}

bool LineGrid::finishEditing() { return commitOpenEditor(*this); }

void LineGrid::scrollToBottomSoon() {
    // Calls made before the timer fires share a single scroll.
    if (scrollPending) return;
    scrollPending = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending = false;
        scrollToBottom();
    });
}

void LineGrid::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emitEnterLater();
        return;
    }
    // The list grid's Enter (open a row) does not apply here.
    QTableView::keyPressEvent(event);
}

void LineGrid::mousePressEvent(QMouseEvent *event) {
    const QModelIndex under = indexAt(event->position().toPoint());
    // Emitted before the base handling, whether or not the cell can be selected, so a press in a
    // read-only column or in view mode still reports its row.
    if (under.isValid()) emit rowPressed(under.row() + 1);
    QTableView::mousePressEvent(event);
}

void LineGrid::emitEnterLater() {
    // Queued: the editor that saw the key is closed by then, and the handler
    // may show the product picker modally.
    QTimer::singleShot(0, this, [this] { emit enterPressed(); });
}
