#pragma once
// Base of the stock-document windows (purchase orders, sales orders,
// transfers): a header of the subclass's fields, the item-entry row (barcode
// box, "Ctrl+A", the stock label), the line grid, a totals row and the
// buttons (取消, 列印, 載入, 匯入, 儲存). The list window that opens it sends
// the document; the window only looks things up and checks its contents.
//
// Entry mode while `saveButton` is not hidden, view mode once the opener hid
// it: the mode is applied each time the window is shown (modeShown), so a
// new document saved and shown again is read-only, its stock label then
// asked again of the server (the stock after the document). In view mode
// nothing changes the lines: no barcode box, reader (載入) or sheet (匯入).
//
// Before any check, save or print the cell still being typed in is stored
// (a refused text keeps the window open on it). A save first asks about
// every row whose code cell does not name its product (typed and never
// looked up, or typed over): look it up now, or leave the row out. Esc, the
// close box and 取消 ask before lines entered in entry mode are lost; while
// the opener's save is in doubt they settle it first (beforeLeaving), and
// when it went in the employee is told so, and told too that whatever was
// edited since was not stored, instead of being asked.
//
// A subclass:
//   - passes its grid columns, the editable ones, the number columns and
//     the column that names a line (DocumentLayout);
//   - adds its header fields with addHeaderField (branch boxes from
//     branch_boxes.h; boxes added with addBranchBox are locked in view mode)
//     and its totals labels to `totalsRow`;
//   - gives the look-up of barcodes, reader counts and sheets (itemLookup),
//     fills a line from the product picker's row (takeProduct), computes its
//     totals (updateTotals) and checks its header before a save
//     (headerAccepted);
//   - reads the saved lines back with savedLines(): every row that holds a
//     product, empty rows skipped, numbers already checked by the save.
#include "client/documents/document_window/document_lines.h"
#include "client/documents/document_window/line_grid.h"
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/item_sink.h"
#include "client/shell/modules/doubtful_save.h"
#include "common/protocol/www_connection.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

struct LineColumn {
    QString title;
    int width;
};

struct DocumentLayout {
    QString caption;            // "入貨單"
    std::string helpPage;       // relative to the working folder ("client_help/po.htm")
    std::vector<LineColumn> columns;  // column 0 the product oid ("ID", 1)
    int gridRows = 13;          // the header included
    std::set<int> editable;     // column 1, the code, must be one of them
    LineNumberColumns numbers;  // checked when typed and when saved
    std::set<int> rightAligned;
    int nameColumn = 2;         // names the line in the removal question
    int printLastLeftColumn = -1;
};

// The look-up that barcode, reader and sheet entry put their items into, the
// stock text it leaves after an entry (empty: the label is left alone) and
// the product that text is about (0: none).
struct ItemLookup {
    std::unique_ptr<ItemSink> sink;
    std::function<QString()> stockLeft;
    std::function<std::int32_t()> stockProduct;
};

// Which item entry is about to run (a transfer checks its branches first).
enum class EntrySource { GridEnter, Barcode, Reader, Sheet };

class DocumentWindow : public QDialog, public ItemLineTable {
    Q_OBJECT
public:
    WWWconnection *connection = nullptr;  // lent by the list window, never owned
    int currentRow = 1;                   // the line drawn yellow and removed by 刪除

    LineGrid *grid;
    QLineEdit *barcode;
    QLabel *barcodeLabel;
    QPushButton *addItemButton;
    QLabel *stockLeft;
    QLabel *cancelledNote;  // shown for a cancelled document
    QPushButton *cancelButton;
    QPushButton *printButton;
    QPushButton *readButton;
    QPushButton *ImportButton;
    QPushButton *saveButton;
    QAction *saveAction;
    QAction *cancelAction;
    QAction *helpAction;
    QAction *printAction;
    QAction *insertItemAction;
    QAction *removeLine;

    bool entryMode() const;

    // ItemLineTable: the grid's texts.
    int rows() const override;
    QString cell(int row, int column) const override;
    void setCell(int row, int column, const QString &text) override;
    int appendEmptyRow() override;

    // The lines to save: every row holding a product, in grid order. Call
    // after the window closed with OK (the save has checked the numbers).
    std::vector<DocumentLine> savedLines() const;
    // The lines of a saved document, one text per column, in the grid's
    // first rows; empty rows follow up to the grid's first size. The totals
    // are recomputed. Each row remembers the stored line it shows.
    void showLines(const std::vector<QStringList> &lines);
    // For each line of savedLines(), the position of the stored line it
    // continues (shown by showLines, still of the same product), -1 for a
    // line entered since: a change tells the server which line is which.
    std::vector<std::int32_t> continuedLines() const;

    // Handlers.
    void saveActionExecute();
    void cancelActionExecute();
    void printActionExecute();
    void helpActionExecute();
    void gridKeyDown();  // Enter in the grid
    void removeLineClick();
    void insertItemActionExecute();
    void barcodeKeyPress();
    void readButtonClick();
    void ImportButtonClick();
    // The sheet import of a file already chosen.
    void importFile(const QString &file);

    // Recomputes the totals; a cell that cannot be read is reported.
    void refreshTotals();

    // A cancelled document: view mode, and the window says it is cancelled.
    void showCancelled();

    // Lines entered or changed since the window was filled, and not saved.
    bool hasUnsavedLines() const;
    // Esc, the close box and 取消: the cell being typed in is stored first,
    // then the window asks while lines would be lost.
    // While the opener's save is in doubt, `beforeLeaving` settles it first
    // (DocumentSaving::closeGuard): the window never says it was not saved,
    // and an edit made since is said to be unsaved.
    void reject() override;
    std::function<Leaving()> beforeLeaving;

protected:
    DocumentWindow(QWidget *owner, const DocumentLayout &layout);

    virtual ItemLookup itemLookup() = 0;
    // Fills `row` from the product picker's row (oid, code, barcode, name,
    // cost, quantity at the branch); returns the column to go on with.
    virtual int takeProduct(int row, const QStringList &picked) = 0;
    // May throw NumberConversionError (shown by refreshTotals).
    virtual void updateTotals() = 0;
    // The subclass's checks before the lines are checked (supplier, branch);
    // false after telling the employee why.
    virtual bool headerAccepted() = 0;
    // False stops an item entry before it starts (after telling why).
    virtual bool entryAllowed(EntrySource) { return true; }
    // After the mode was applied on showing: the subclass's own controls.
    virtual void modeShown(bool entry) { (void)entry; }
    // The branch whose stock the stock label shows; 0 when none is chosen.
    virtual std::int32_t stockBranch() const { return 0; }
    // The document's number as the window shows it; empty before it is saved.
    virtual QString documentNumber() const { return {}; }

    // The print preview of the window under the title block; every page
    // after the first names the document by `title` and its number.
    void printPreview(const QString &title);

    // A labelled field at (row, pair) of the header grid.
    void addHeaderField(int row, int pair, const QString &label, QWidget *field);
    QComboBox *addBranchBox(const char *name, int row, int pair, const QString &label);
    // A right-aligned total ("0" at start) with its caption in `totalsRow`.
    QLabel *addTotal(const char *name, const QString &caption);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *header;
    QHBoxLayout *entryRow;     // barcode box, Ctrl+A, what the subclass adds, stock label
    QHBoxLayout *totalsRow;
    QHBoxLayout *bottomButtons;

private:
    void applyMode();
    void setCurrentLine(int row);
    // Before the barcode box, the reader or a sheet look items up: logs in
    // again when the connection was lost; false (after the message) when
    // the server cannot be reached.
    bool connectedForEntry();
    // Runs one entry of items into the look-up; makes the last row current.
    void afterEntry(ItemLookup &lookup, int lastRow);
    // True when a product was taken for the row.
    bool enterProductCode(int row);
    void gridSelectCell(int row, int column);
    bool numbersReadable();
    // False (after asking and acting on the answer) while a row's code cell
    // does not name its product.
    bool codesMatchProducts();
    void lookUpKeepingQuantity(int row);
    // The stock label of the last product looked up, asked again of the server.
    void refreshStockLeft();

    DocumentLayout layout_;
    // A hidden last column: the stored line a row shows, moving with the
    // row when one above is removed; empty for a row entered here.
    int storedLineColumn_ = 0;
    std::vector<std::int32_t> storedProducts_;  // the product of each stored line
    RetypedCodes retypedCodes;
    bool linesChanged = false;
    std::int32_t stockProduct = 0;  // the product the stock label is about
    std::vector<QComboBox *> branchBoxes;
    QMenu *gridMenu;
};
