#pragma once
// "貨品盤點": the counting sheet of one warehouse. 查詢 asks for the stock
// take report of the warehouse and category, 盤點 adds the counts of the
// hand-held reader, 調整 turns every difference into a stock adjustment. The
// sheet itself is never stored; its adjustments are.
#include "client/documents/stocktakelogic/stock_take_requests.h"
#include "client/documents/stocktakelogic/stock_take_sheet.h"
#include "client/shell/modules/doubtful_save.h"
#include "common/protocol/www_connection.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QPushButton;
class StringGridView;

class TStockTakeForm : public QDialog {
    Q_OBJECT
public:
    explicit TStockTakeForm(QWidget *owner);

    WWWconnection *connection = nullptr;  // lent by the opener, never owned

    QComboBox *listOption;
    QComboBox *category;
    QComboBox *branch;
    QAction *queryAction;
    QAction *printAction;
    QAction *helpAction;
    QAction *exitAction;
    QPushButton *queryButton;
    QPushButton *readButton;
    QPushButton *stockButton;
    QPushButton *printButton;
    QPushButton *helpButton;
    QPushButton *closeButton;
    StringGridView *grid;

    // Entry k belongs to item k + 1 of `category` (item 0 is "所有").
    std::vector<std::int32_t> categoryOids;

    void queryActionExecute();
    void readButtonClick();
    void stockButtonClick();
    void printActionExecute();
    void helpActionExecute();
    void exitActionExecute();

    // A barcode's count, as the reader gives it; true when a product row took it.
    bool addCount(const std::string &barcode, std::int32_t count);

    StockTakeSheet &sheet() { return sheet_; }

    // Esc, the close box and 退出: asks first while counts are not posted.
    // An adjustment in doubt is settled first; out of reach, the window says
    // it may have gone in, and on leaving it is looked for after the next
    // login (DoubtfulSave::leaving).
    void reject() override;

private:
    void runQuery();
    // A change of `listOption` or `category`: queries, unless the employee
    // keeps counts that are not posted yet; the box then goes back.
    void filterChanged(QComboBox *box, int &shownItem);
    // True when nothing unposted would be lost, or the employee agrees.
    bool countsMayGo();
    // Logs in again and looks for the adjustment in doubt (its row is
    // marked adjusted when stored), then says which; false when the server
    // could not be reached and the doubt stays.
    bool settleLostAdjustment();
    // The doubt of the adjustment whose reply was lost, made on first use
    // (the connection is lent after construction).
    DoubtfulSave &saving();
    std::int32_t selectedCategory() const;

    StockTakeSheet sheet_;
    StockTakeCounts counts_;
    std::optional<AdjustmentInDoubt> inDoubt_;
    std::optional<DoubtfulSave> saving_;
    // The warehouse and the filter items of the sheet shown; the counts
    // belong to that warehouse, whatever the box shows later.
    std::int32_t sheetBranch = 0;
    int shownOption = 1;
    int shownCategory = 0;
};
