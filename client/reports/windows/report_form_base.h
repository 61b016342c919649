#pragma once
// What every report window shares: the lent connection, `reportKind` and
// `lastLeftColumn`, the grid with its sort rule and double-click, printing
// with a title block and the export to a spreadsheet file.
#include "client/reports/core/report_request.h"
#include "client/reports/core/report_table.h"
#include "client/reports/core/sort_rules.h"
#include "common/protocol/www_connection.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QPushButton;
class QVBoxLayout;
class StringGridView;

class ReportFormBase : public QDialog {
    Q_OBJECT

public:
    // The main window's connection, lent by the opener and never freed here.
    WWWconnection *connection = nullptr;
    // Which report the grid holds (0: none yet), by each window's numbering.
    std::int32_t reportKind = 0;
    // Columns after it are drawn and printed right-aligned.
    std::int32_t lastLeftColumn = 0;
    StringGridView *grid = nullptr;
    // The date range of the windows that have one (today to today, or the
    // last 30 days); none in the detail window.
    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *closeButton = nullptr;
    QAction *printAction = nullptr;  // the windows whose print key is F10
    QAction *closeAction = nullptr;

    // What the grid holds, in the grid's present row order.
    const ReportTable &table() const { return shown; }
    // Lays a report into the grid.
    void showTable(ReportTable table);
    // The grid of one empty cell, after a failed request.
    void showEmptyGrid();
    // Sends the request through `connection` and shows what `read` makes of
    // the reply; after a failure (its message shown) an empty grid.
    void runReport(const ReportRequest &request, const std::function<ReportTable(WWWconnection &reply)> &read);

    // The export's file question; a test answers it instead of the dialog.
    // An empty answer cancels.
    std::function<QString(QWidget *owner)> chooseExportFile;

    void exportActionExecute();
    void helpActionExecute();
    void closeActionExecute();

    // The oid of the branch chosen in a warehouse combo (item i stands for
    // the i-th of the client's branches); 0 when none is.
    static std::int32_t chosenBranchOid(const QComboBox &warehouse);

protected:
    ReportFormBase(QWidget *owner, ReportWindow window, const QString &caption, const QString &helpPage);

    // Print preview of the grid: company name, title, subtitle, the grid at
    // (50, 150), landscape when the columns are wider than 701 pixels.
    void printReport(const QString &title, const QString &subtitle, bool blackCellLines);

    // A double-click on a cell of the grid (grid rows, header = 0).
    virtual void gridDblClickCell(int row, int column);
    // The date range the report in the grid was asked for (runReport): a
    // drill-down follows it, not the boxes as changed since.
    QDate reportFrom;
    QDate reportTo;

    QAction *makeAction(const char *name, const QString &caption, const QKeySequence &key,
                        const std::function<void()> &handler);
    QPushButton *makeButton(QBoxLayout *row, const char *name, const QString &caption,
                            const std::function<void()> &handler);
    QPushButton *makeButton(QBoxLayout *row, const char *name, QAction *action);
    // "日期由:" fromDate "至" toDate, toDate on today.
    void addDateRange(QBoxLayout *row, const QDate &from);
    // The range's first second and last second as stamps.
    DateRange dateRange() const;
    // "由<from>至<to>", line 3 of printouts.
    QString rangeSubtitle() const;
    // printAction "列印 F10" and its printButton.
    void addPrintAction(QBoxLayout *row, const std::function<void()> &handler);
    // closeAction "離開 Esc" and its closeButton.
    void addCloseButton(QBoxLayout *row);
    // Controls go above the grid; the grid takes the rest of the window.
    QVBoxLayout *body = nullptr;
    void addGrid();

private:
    void copyGridRows();

    ReportWindow window_;
    QString helpPage_;
    ReportTable shown;
};
