#pragma once
// "倉庫報表": the reports of one warehouse, opened by the main window's F10.
// Shipments per product (B_SO, drilling down to one product's shipments),
// stock with a blank column for counting (B_STOCK), goods below their
// minimum (B_LACK) and goods without movement since a day (B_NOACTION); it
// opens the product movements and the stock take of the chosen warehouse.
#include "client/reports/core/report_kinds.h"
#include "client/reports/core/report_request.h"
#include "client/reports/windows/report_form_base.h"
#include "client/shell/modules/module_window.h"

#include <functional>

class QComboBox;
class QLabel;

class TBranchReportForm : public ReportFormBase, public ModuleWindow {
    Q_OBJECT

public:
    // `reportKind` values of this window (B_STOCK and B_LACK share 3).
    static constexpr std::int32_t salesKind = 1;
    static constexpr std::int32_t stockKind = 3;
    static constexpr std::int32_t idleKind = 9;

    explicit TBranchReportForm(QWidget *owner);

    // Line 3 of the printout.
    QString subtitle;

    QComboBox *branch;
    QPushButton *soAmountButton;
    QPushButton *noActionButton;
    QPushButton *stockReport;
    QPushButton *lackProductReport;
    QPushButton *productReport;
    QPushButton *stockButton;
    QPushButton *exportButton;
    QLabel *hint;

    void soAmountButtonClick();
    void noActionButtonClick();
    void stockReportClick();
    void lackProductReportClick();
    void productReportClick();
    void stockButtonClick();
    void printActionExecute();

    Report shownReport() const { return shown; }

    // ModuleWindow
    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    QComboBox *branchCombo() override { return branch; }

protected:
    void gridDblClickCell(int row, int column) override;

private:
    void begin(Report report, std::int32_t kind, std::int32_t lastLeft, const QString &caption);
    std::int32_t warehouseOid() const;

    Report shown = Report::none;
    QString reportWarehouse;  // the warehouse the report in the grid is of
};

// The stock take window of the chosen warehouse, registered by the stock
// take's library; "貨品盤點" stays disabled until then. The opener copies the
// warehouse combo (items, selected item, enabled state) into its own.
using StockTakeOpener = std::function<void(QWidget *owner, WWWconnection *connection, const QComboBox &warehouse)>;
void registerStockTakeOpener(StockTakeOpener opener);

// Copies the items, the selected item and the enabled state of a warehouse
// combo into another.
void copyWarehouseChoice(const QComboBox &from, QComboBox &to);
