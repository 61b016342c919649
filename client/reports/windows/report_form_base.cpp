/*
 * Carries what every report window shares. The constructor makes the grid and the F1 action and
 * shows an empty grid; a subclass adds its rows to `body`, then calls addGrid. runReport records
 * the dates asked for, fetches through fetchReport and hands the result to showTable. showTable
 * fills the model in one batch and keeps the table as `shown`. A sort in the grid copies its new
 * row order back into `shown`, so drill-downs and exports follow what is on screen. Printing
 * previews the grid view; export writes reportExportTable of the grid and `shown` to a chosen
 * .xlsx file.
 */
#include "client/reports/windows/report_form_base.h"

#include "common/widgets/dialog_layout.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/report_export.h"
#include "client/reports/windows/report_fetch.h"
#include "client/shell/export/export_file.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace {

QString askExportFile(QWidget *owner) {
    // The overwrite question comes afterwards, for the file actually written.
    return QFileDialog::getSaveFileName(owner, QString(), QString(), QStringLiteral("Excel File (*.xlsx)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

// The hourglass for as long as it lives.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// chooseExportFile starts as the file dialog and can be replaced before an export runs.
ReportFormBase::ReportFormBase(QWidget *owner, ReportWindow window, const QString &caption, const QString &helpPage)
    : QDialog(owner), chooseExportFile(askExportFile), window_(window), helpPage_(helpPage) {
    setWindowTitle(caption);
    maximiseOnScreen(this);
    body = new QVBoxLayout(this);
    grid = new StringGridView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setTitlesFit(true);
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { gridDblClickCell(index.row() + 1, index.column()); });
    // After a sort the model's order differs from `shown`; copying the cells back keeps row r of
    // table() equal to grid row r.
    connect(&grid->grid(), &StringGridModel::sortFinished, this, [this] { copyGridRows(); });
    makeAction("helpAction", QStringLiteral("說明"), Qt::Key_F1, [this] { helpActionExecute(); });
    // Every window opens on the one empty cell until a report has run.
    showEmptyGrid();
}

void ReportFormBase::addGrid() { body->addWidget(grid, 1); }

void ReportFormBase::showTable(ReportTable table) {
    StringGridModel &model = grid->grid();
    {
        // The model is filled inside one Batch; the widths below are read only after that scope
        // has closed.
        StringGridModel::Batch batch(model);
        model.setTotalsRow(false);
        model.clearRows();
        model.setColumns(table.columnCount());
        model.setRows(table.rowCount());
        for (int r = 0; r < table.rowCount(); ++r) {
            QStringList texts;
            for (const std::string &cell : table.rows[static_cast<std::size_t>(r)])
                texts << QString::fromStdString(cell);
            model.setRow(r, texts);
        }
        for (int c = 0; c < table.columnCount(); ++c) model.setColumnWidth(c, table.widths[static_cast<std::size_t>(c)]);
        model.setLastLeftColumn(table.lastLeftColumn);
        model.setNumberColumns(table.numeric);
        model.setTotalsRow(table.totalsRow);
    }
    // The grid widened its columns to their titles (branch names) and
    // totals; paper takes the same widths. The text columns stay in view
    // beside the numbers, and each report starts at its top left.
    for (int c = 0; c < table.columnCount(); ++c) table.widths[static_cast<std::size_t>(c)] = model.columnWidth(c);
    grid->setKeyColumns(table.lastLeftColumn + 1);
    grid->scrollToTop();
    grid->horizontalScrollBar()->setValue(0);
    // The form's lastLeftColumn follows each table shown, the empty one included, and printing
    // uses it.
    lastLeftColumn = table.lastLeftColumn;
    // Header-click sorting is allowed or not by sortAllowed, from the window and the row count.
    grid->setSortOnHeaderClick(sortAllowed(window_, table.rowCount()));
    // Moved last, after its widths were replaced by the model's, so `shown` carries the widths the
    // grid settled on.
    shown = std::move(table);
}

void ReportFormBase::showEmptyGrid() {
    // The blank table takes the present lastLeftColumn. For example, after TReportForm sets 1 and
    // the request fails, the empty grid also has 1.
    ReportTable empty = ReportTable::blank(1, lastLeftColumn);
    showTable(std::move(empty));
}

void ReportFormBase::runReport(const ReportRequest &request,
                               const std::function<ReportTable(WWWconnection &reply)> &read) {
    ReportTable table;
    // Only windows with pickers record the range; in the detail window reportFrom and reportTo
    // keep their values.
    if (fromDate) {
        reportFrom = fromDate->date();
        reportTo = toDate->date();
    }
    // `table` is filled only when the reader reaches it; after a failed fetch it is discarded and
    // the empty grid is shown.
    if (fetchReport(this, connection, request, [&](WWWconnection &reply) { table = read(reply); }))
        showTable(std::move(table));
    else
        showEmptyGrid();
}

void ReportFormBase::copyGridRows() {
    const StringGridModel &model = grid->grid();
    // Bounded by both row counts, so a model with more or fewer rows than `shown` never indexes
    // past either.
    for (int r = 0; r < model.rows() && r < shown.rowCount(); ++r)
        for (int c = 0; c < shown.columnCount(); ++c)
            shown.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = model.cell(r, c).toStdString();
}

// No drill-down by default; windows that have one override it.
void ReportFormBase::gridDblClickCell(int, int) {}

void ReportFormBase::printReport(const QString &title, const QString &subtitle, bool blackCellLines) {
    TPrintPreviewForm preview(this);
    preview.blackCellLines = blackCellLines;
    // Orientation comes from `shown`, whose widths showTable took from the grid.
    if (printsLandscape(shown)) preview.setOrientation(QPageLayout::Landscape);
    preview.printTitle(QString::fromStdString(clientState().companyName), title, subtitle);
    // The grid is printed from the view, with the columns after the form's lastLeftColumn
    // right-aligned.
    preview.printGrid(50, 150, *grid, lastLeftColumn);
    preview.exec();
}

void ReportFormBase::exportActionExecute() {
    const QString chosen = chooseExportFile(this);
    if (chosen.isEmpty()) return;
    // ".xls" and names without a known extension are written as .xlsx.
    const ExportTarget target = exportTarget(chosen, ExportFormat::Xlsx);
    // With an error_code, exists does not throw; a check that fails reads as no file, so no
    // overwrite question is asked.
    std::error_code error;
    if (std::filesystem::exists(target.path.toStdString(), error) &&
        !yesNoBox(QStringLiteral("檔案存在, 取代它嗎?"), this))
        return;
    // The hourglass lasts only while the file is written; WaitCursor's destructor restores the
    // cursor before any message box appears.
    bool written = false;
    {
        WaitCursor wait;
        written = writeExportFile(reportExportTable(grid->grid(), shown), target);
    }
    if (!written) {
        messageBox(QStringLiteral("檔案可能使用中, 不能寫入."), this);
        return;
    }
    if (yesNoBox(QString::number(shown.rowCount() - 1) + QStringLiteral("資料已成功輸出到") + target.path +
                     QStringLiteral(", 開啟嗎?"),
                 this))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target.path));
}

void ReportFormBase::helpActionExecute() {
    // Goes through the help_pages helper with the working folder and the window's page under
    // client_help.
    openHelpPage(QString::fromStdString(clientState().workingFolder.string()), "client_help/" + helpPage_);
}

void ReportFormBase::closeActionExecute() { reject(); }

// Each action is added to the dialog with a window shortcut context, so its key works wherever
// focus is in this window.
QAction *ReportFormBase::makeAction(const char *name, const QString &caption, const QKeySequence &key,
                                    const std::function<void()> &handler) {
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

QPushButton *ReportFormBase::makeButton(QBoxLayout *row, const char *name, const QString &caption,
                                        const std::function<void()> &handler) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter does not click whichever button last had focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    row->addWidget(button);
    return button;
}

// The button mirrors the action: a click triggers the action, and each change of the action copies
// its enabled state to the button.
QPushButton *ReportFormBase::makeButton(QBoxLayout *row, const char *name, QAction *action) {
    QPushButton *button = makeButton(row, name, action->text(), [action] { action->trigger(); });
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

// `from` sets only the first picker; toDate always starts on today.
void ReportFormBase::addDateRange(QBoxLayout *row, const QDate &from) {
    const auto makePicker = [this](const char *name, const QDate &date) {
        auto *picker = new QDateEdit(date, this);
        picker->setObjectName(QString::fromLatin1(name));
        picker->setDisplayFormat(shortDateFormat());
        picker->setCalendarPopup(true);
        return picker;
    };
    row->addWidget(new QLabel(QStringLiteral("日期由:"), this));
    fromDate = makePicker("fromDate", from);
    row->addWidget(fromDate);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    toDate = makePicker("toDate", QDate::currentDate());
    row->addWidget(toDate);
}

// Needs addDateRange to have run, since both pickers are read without a check; rangeSubtitle has
// the same need.
DateRange ReportFormBase::dateRange() const { return {dayStartStamp(fromDate->date()), dayEndStamp(toDate->date())}; }

QString ReportFormBase::rangeSubtitle() const {
    return QString::fromStdString(::rangeSubtitle(fromDate->date(), toDate->date()));
}

// The button takes the action's text, so it reads "列印 F10".
void ReportFormBase::addPrintAction(QBoxLayout *row, const std::function<void()> &handler) {
    printAction = makeAction("printAction", QStringLiteral("列印 F10"), Qt::Key_F10, handler);
    printButton = makeButton(row, "printButton", printAction);
}

void ReportFormBase::addCloseButton(QBoxLayout *row) {
    closeAction = makeAction("closeAction", QStringLiteral("離開 Esc"), Qt::Key_Escape, [this] { closeActionExecute(); });
    closeButton = makeButton(row, "closeButton", closeAction);
}

// Maps the combo's index to the branch oid at that position. For example, item 2 of three branches
// gives branchOids[2], while -1 (nothing chosen) or an index past the list gives 0.
std::int32_t ReportFormBase::chosenBranchOid(const QComboBox &warehouse) {
    const auto &oids = clientState().branchOids;
    const int item = warehouse.currentIndex();
    return item >= 0 && static_cast<std::size_t>(item) < oids.size() ? oids[static_cast<std::size_t>(item)] : 0;
}
