/*
 * Runs the print preview dialog around a PagePreview. Callers lay out a printout with printTitle,
 * printGrid, printForm and printControl; the user then pages, zooms, picks paper and printer, and
 * prints, saves a PDF or exports the last printed grid. Each layout call is kept as a step in
 * layoutSteps, so a change of paper or orientation clears the document and replays every step in
 * order. The steps also set printedGrid, lastLeftColumn and titleBlock, which export reads. Page
 * numbers are 1-based here and 0-based in PagePreview and the renderer.
 */
#include "client/shell/print/print_preview_form.h"

#include "client/shell/export/export_table.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/form_printer.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/print/page_preview.h"
#include "client/shell/print/page_range.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/page_scaling.h"
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/table_grid.h"
#include "client/shell/print/title_block.h"
#include "common/core/number_text.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Zoom starts at PagePreview's 80 and moves in steps of 10, between 10 and 400.
constexpr int zoomStep = 10;
constexpr int largestZoom = 400;

const QString noPrinterMessage = QStringLiteral("沒有安裝列印機, 不能列印.");
const QString printFailedMessage = QStringLiteral("列印失敗.");
const QString unwritableMessage = QStringLiteral("檔案可能使用中, 不能寫入.");
const QString nothingToExportMessage = QStringLiteral("無法使用這功能.");
const QString replaceQuestion = QStringLiteral("檔案存在, 取代它嗎?");

// The hourglass while a large grid is written.
class WaitCursor {
public:
    // The cursor set here is restored on every way out of the scope; copying is barred so that
    // each set has exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QPushButton *toolButton(const QString &name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Without auto-default, a focused button does not take the dialog's Enter key.
    button->setAutoDefault(false);
    return button;
}

QLineEdit *numberBox(const QString &name, const QString &text, int width)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Covers both the main Return key and the keypad Enter key.
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString millimetreText(double mm)
{
    // Six significant digits with trailing zeros dropped: 297 gives "297" and 215.9 gives "215.9".
    return QString::number(mm, 'g', 6);
}

} // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("列印報表"));
    resize(1215, 699);
    // The controls must exist before the printer list and the paper are filled in below.
    buildControls();

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    printer->addItems(printers);
    // The system's default printer is preferred, otherwise the first one listed.
    const int preferred = printers.indexOf(QPrinterInfo::defaultPrinterName());
    printer->setCurrentIndex(preferred >= 0 ? preferred : 0);

    // setCurrentIndex does not emit activated, so the paper is applied by calling pageSizeChange
    // directly; with no steps yet, that only refreshes the preview.
    pageSize->setCurrentIndex(PaperA4);
    pageSizeChange();
}

void TPrintPreviewForm::buildControls()
{
    GmPreview1 = new PagePreview(this);
    GmPreview1->setObjectName("GmPreview1");

    uFirst = toolButton("uFirst", "最前", "最前一頁");
    uPrevious = toolButton("uPrevious", "前頁", "前一頁");
    uNext = toolButton("uNext", "後頁", "後一頁");
    uLast = toolButton("uLast", "最後", "最後一頁");
    // The paging buttons stay off until goToPage sets them for the shown page.
    for (QPushButton *button : {uFirst, uPrevious, uNext, uLast})
        button->setEnabled(false);
    zoomIn = toolButton("zoomIn", "放大T");
    zoomOut = toolButton("zoomOut", "縮小");
    printCurrentButton = toolButton("printCurrentButton", "列印此頁");
    printButton = toolButton("printButton", "列印");
    exportButton = toolButton("exportButton", "輸出");
    // Hidden until FormShow finds a printed grid to export.
    exportButton->setVisible(false);
    pdfButton = toolButton("pdfButton", "存成 PDF");
    Button1 = toolButton("Button1", "關閉 Esc");

    printer = new QComboBox;
    printer->setObjectName("printer");
    printer->setMinimumWidth(160);
    fromPage = numberBox("fromPage", "1", 44);
    toPage = numberBox("toPage", "1", 44);
    pageSize = new QComboBox;
    pageSize->setObjectName("pageSize");
    pageSize->addItems(paperNames());
    pageHeight = numberBox("pageHeight", "297", 52);
    pageWidth = numberBox("pageWidth", "210", 52);
    // Enter in pageWidth also reaches pageHeightKeyPress through eventFilter; toPage has no
    // filter.
    for (QLineEdit *box : {fromPage, pageHeight, pageWidth})
        box->installEventFilter(this);

    // Two rows: paging and the page range above, paper, printing and files below.
    auto *pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(4);
    for (QWidget *widget : std::initializer_list<QWidget *>{uFirst, uPrevious, uNext, uLast, zoomIn, zoomOut})
        pagingRow->addWidget(widget);
    pagingRow->addSpacing(12);
    pagingRow->addWidget(new QLabel("列印機:"));
    pagingRow->addWidget(printer);
    pagingRow->addSpacing(12);
    pagingRow->addWidget(new QLabel("頁數由:"));
    pagingRow->addWidget(fromPage);
    pagingRow->addWidget(new QLabel("至"));
    pagingRow->addWidget(toPage);
    pagingRow->addStretch();

    auto *paperRow = new QHBoxLayout;
    paperRow->setSpacing(4);
    paperRow->addWidget(new QLabel("紙張:"));
    paperRow->addWidget(pageSize);
    paperRow->addSpacing(8);
    paperRow->addWidget(new QLabel("高度:"));
    paperRow->addWidget(pageHeight);
    paperRow->addWidget(new QLabel("寬度:"));
    paperRow->addWidget(pageWidth);
    paperRow->addWidget(new QLabel("(mm)"));
    paperRow->addStretch();
    // The print buttons sit here so that both rows fit a 1024-pixel screen.
    for (QWidget *widget : std::initializer_list<QWidget *>{printButton, printCurrentButton, exportButton, pdfButton, Button1})
        paperRow->addWidget(widget);

    auto *status = new QStatusBar;
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    // Panel 0 shows the page count and panel 1 the shown page; the reference fills the array in
    // place.
    for (QLabel *&panel : statusPanels) {
        panel = new QLabel;
        panel->setMinimumWidth(120);
        status->addWidget(panel);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    layout->addLayout(pagingRow);
    layout->addLayout(paperRow);
    layout->addWidget(GmPreview1, 1);
    layout->addWidget(status);

    auto *NoAction = new QAction(this);
    NoAction->setObjectName("NoAction");
    // Escape and Button1 both end in NoActionExecute through this single action.
    NoAction->setShortcut(Qt::Key_Escape);
    addAction(NoAction);
    connect(NoAction, &QAction::triggered, this, &TPrintPreviewForm::NoActionExecute);
    connect(Button1, &QPushButton::clicked, NoAction, &QAction::trigger);

    connect(uFirst, &QPushButton::clicked, this, &TPrintPreviewForm::uFirstClick);
    connect(uPrevious, &QPushButton::clicked, this, &TPrintPreviewForm::uPreviousClick);
    connect(uNext, &QPushButton::clicked, this, &TPrintPreviewForm::uNextClick);
    connect(uLast, &QPushButton::clicked, this, &TPrintPreviewForm::uLastClick);
    connect(zoomIn, &QPushButton::clicked, this, &TPrintPreviewForm::zoomInClick);
    connect(zoomOut, &QPushButton::clicked, this, &TPrintPreviewForm::zoomOutClick);
    connect(printCurrentButton, &QPushButton::clicked, this, &TPrintPreviewForm::printCurrentButtonClick);
    connect(printButton, &QPushButton::clicked, this, &TPrintPreviewForm::printButtonClick);
    connect(pdfButton, &QPushButton::clicked, this, &TPrintPreviewForm::pdfButtonClick);
    connect(exportButton, &QPushButton::clicked, this, &TPrintPreviewForm::exportButtonClick);

    SaveDialog2 = new QFileDialog(this);
    SaveDialog2->setObjectName("SaveDialog2");
    SaveDialog2->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog2->setNameFilter(exportFileFilter());
    SaveDialog2->setDefaultSuffix("xlsx");
    // exportToFile asks before replacing, about the name it will really write.
    SaveDialog2->setOption(QFileDialog::DontConfirmOverwrite);
    // activated fires only on the user's choice, never on setCurrentIndex.
    connect(pageSize, &QComboBox::activated, this, &TPrintPreviewForm::pageSizeChange);
}

PageDocument &TPrintPreviewForm::document()
{
    return GmPreview1->document();
}

void TPrintPreviewForm::setOrientation(QPageLayout::Orientation orientation)
{
    // Kept even for a custom size, so that pageSizeChange can turn a standard paper the window's
    // way later.
    windowOrientation = orientation;
    // A size typed in 高度 and 寬度 is the page as it prints: no window turns it.
    if (!paperMillimetres(pageSize->currentIndex()))
        return;
    document().setOrientation(orientation);
    // The boxes show the size as printed, so landscape A4 reads 210 high and 297 wide.
    showPaperSize(document().paper().orientedMillimetres());
    layOutAgain();
}

void TPrintPreviewForm::layOut(std::function<void()> step)
{
    step();
    // Steps are recorded in call order, because layOutAgain replays them in that order onto the
    // same pages.
    layoutSteps.push_back(std::move(step));
    GmPreview1->refresh();
}

void TPrintPreviewForm::layOutAgain()
{
    // Pages a caller drew on directly have nothing to lay them out again.
    if (!layoutSteps.empty()) {
        // clear would drop the running head, which no step sets again.
        const QString head = document().runningHead();
        document().clear();
        document().setRunningHead(head);
        // Cleared together because printedGrid may point at one of the table copies; the replayed
        // steps set both again.
        printedGrid = nullptr;
        tableGrids.clear();
        for (const std::function<void()> &step : layoutSteps)
            step();
    }
    GmPreview1->refresh();
    showPageCount();
    // goToPage clamps the page shown before into the new count: page 5 of a layout that now has 3
    // pages becomes page 3.
    goToPage(shownPage());
}

void TPrintPreviewForm::printTitle(const QString &line1, const QString &line2, const QString &line3)
{
    // titleBlock is stored for export; the lines are captured by value so that a replay still has
    // them.
    maximiseOnScreen(this);
    titleBlock = {line1, line2, line3};
    layOut([this, line1, line2, line3] { printTitleBlock(document(), line1, line2, line3); });
}

void TPrintPreviewForm::printGrid(int x, int y, const StringGridView &grid, int lastLeft)
{
    printGrid(x, y, grid.grid(), grid.font(), lastLeft);
}

void TPrintPreviewForm::printGrid(int x, int y, const StringGridModel &grid, const QFont &font, int lastLeft)
{
    // The grid is captured by reference, so it must outlive every replay the dialog may run.
    layOut([this, x, y, &grid, font, lastLeft] { layGrid(document(), x, y, grid, font, lastLeft); });
}

double TPrintPreviewForm::layGrid(PageDocument &target, int x, int y, const StringGridModel &grid, const QFont &font,
                                  int lastLeft)
{
    printedGrid = &grid;
    // -1 stands for the last column: a grid of 8 columns gives 7.
    lastLeftColumn = lastLeft == -1 ? grid.columns() - 1 : lastLeft;
    // printedGrid and lastLeftColumn are left set for export to read.
    return printGridRows(target, x, y, grid, GridPrintStyle{font, lastLeftColumn, blackCellLines, keyColumns});
}

FormPrintContext TPrintPreviewForm::formContext(PageDocument &target)
{
    return {target,
            [this](PageDocument &gridTarget, int gridX, int gridY, const StringGridView &grid) {
                return layGrid(gridTarget, gridX, gridY, grid.grid(), grid.font(), lastLeftColumn);
            },
            [this](PageDocument &tableTarget, int tableX, int tableY, const QTableWidget &table) {
                // A table's own columns say which hold numbers; the window's grid setting stays.
                auto &copy = *tableGrids.emplace_back(std::make_unique<StringGridModel>());
                copyTableToGrid(table, copy);
                const StringGridModel *windowGrid = printedGrid;
                const int windowLastLeft = lastLeftColumn;
                const double below = layGrid(tableTarget, tableX, tableY, copy, table.font(), copy.lastLeftColumn());
                // Only a grid printed earlier by the window is put back; otherwise printedGrid
                // stays on this copy and export writes the table.
                if (windowGrid) {
                    printedGrid = windowGrid;
                    lastLeftColumn = windowLastLeft;
                }
                return below;
            }};
}

void TPrintPreviewForm::printForm(QWidget *window, int x, int y)
{
    // The window's grids print with the setting the caller gave for them.
    const int windowLastLeft = lastLeftColumn;
    // lastLeftColumn is reset on every run because a table printed in the form changes it.
    layOut([this, window, x, y, windowLastLeft] {
        lastLeftColumn = windowLastLeft;
        // A whole copy of the document, to undo the first layout if the form has to be laid again
        // numbered.
        const PageDocument before = document();
        layForm(*window, x, y);
        // A form that ran onto further pages (its lines, a memo, or only its
        // totals) is numbered; it is laid again so that its rows leave the
        // room the number takes at the foot of each page, those laid before
        // a grid numbered the pages too.
        if (!before.pagesNumbered() && (document().pageCount() > before.pageCount() || document().pagesNumbered())) {
            // Example: the document had 1 unnumbered page and the form ran to 3; the single page
            // comes back, is numbered, and the form is laid on it again.
            document() = before;
            document().numberPages();
            layForm(*window, x, y);
        }
    });
}

void TPrintPreviewForm::layForm(QWidget &window, int x, int y)
{
    // An x margin is left on each side of the page.
    const double room = document().pageWidth() - 2 * x;
    if (window.width() <= room) {
        FormPrintContext context = formContext(document());
        printFormControls(context, window, x, y);
        return;
    }
    // Example: room 714 for a window 1000 wide gives 0.714; the form is drawn full size on the
    // enlarged sheet and then shrunk onto the pages.
    const double factor = room / window.width();
    const QPointF origin(x, y);
    PageDocument sheet = enlargedSheet(document(), origin, factor);
    FormPrintContext context = formContext(sheet);
    printFormControls(context, window, x, y);
    placeScaled(document(), sheet, origin, factor);
}

void TPrintPreviewForm::printControl(QWidget *control, int x, int y)
{
    const int windowLastLeft = lastLeftColumn;
    layOut([this, control, x, y, windowLastLeft] {
        lastLeftColumn = windowLastLeft;
        // Like printForm, the grid setting captured at the call is restored on every replay.
        FormPrintContext context = formContext(document());
        printFormControl(context, *control, x, y);
    });
}

void TPrintPreviewForm::exportButtonClick()
{
    if (!printedGrid) {
        messageBox(nothingToExportMessage, this);
        return;
    }
    // Cancelling the dialog or choosing no file does nothing.
    if (SaveDialog2->exec() != QDialog::Accepted || SaveDialog2->selectedFiles().isEmpty())
        return;
    // The format comes from the filter the user picked, not from the typed suffix.
    exportToFile(SaveDialog2->selectedFiles().constFirst(), formatOfFilter(SaveDialog2->selectedNameFilter()));
}

bool TPrintPreviewForm::exportToFile(const QString &path, ExportFormat chosen)
{
    if (!printedGrid) {
        messageBox(nothingToExportMessage, this);
        return false;
    }
    // exportTarget may give a path other than the one typed, so every later step uses target.path.
    const ExportTarget target = exportTarget(path, chosen);
    // The old file stays until the new one is complete; "no" leaves it as it is.
    if (QFileInfo::exists(target.path) && !yesNoBox(replaceQuestion, this))
        return false;
    bool written = false;
    int exportedRows = 0;
    {
        WaitCursor hourglass;
        const ExportTable table = buildExportTable(titleBlock, *printedGrid, lastLeftColumn);
        exportedRows = table.dataRows();
        written = writeExportFile(table, target);
    }
    if (!written) {
        messageBox(unwritableMessage, this);
        return false;
    }
    const QString question =
        QStringLiteral("%1 個資料已成功輸出到%2, 開啟嗎?").arg(exportedRows).arg(target.path);
    // The file is opened only if the user agrees and it still exists.
    if (yesNoBox(question, this) && QFileInfo::exists(target.path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target.path));
    return true;
}

void TPrintPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show by the program resets the page and the buttons.
    if (!event->spontaneous())
        FormShow();
}

void TPrintPreviewForm::FormShow()
{
    showPageCount();
    uFirstClick();
    // Export is offered only when some step printed a grid.
    exportButton->setVisible(printedGrid != nullptr);
}

void TPrintPreviewForm::showPageCount()
{
    statusPanels[0]->setText(QStringLiteral("總 %1 頁").arg(document().pageCount()));
    // Setting "to" to the page count makes the default range 1 to the last page.
    toPage->setText(QString::number(document().pageCount()));
}

void TPrintPreviewForm::goToPage(int page)
{
    const int count = document().pageCount();
    // Example: with 3 pages, page 0 shows page 1 and page 9 shows page 3.
    GmPreview1->showPage(std::clamp(page, 1, count) - 1);
    const int shown = shownPage();
    // Buttons at an edge are turned off; a single page turns all four off.
    uFirst->setEnabled(shown != 1);
    uPrevious->setEnabled(shown != 1);
    uNext->setEnabled(shown != count);
    uLast->setEnabled(shown != count);
    statusPanels[1]->setText(QStringLiteral("第 %1 頁").arg(shown));
}

void TPrintPreviewForm::uFirstClick()
{
    goToPage(1);
}

void TPrintPreviewForm::uPreviousClick()
{
    // goToPage's clamp keeps this in range even if the button were pressed on page 1.
    goToPage(shownPage() - 1);
}

void TPrintPreviewForm::uNextClick()
{
    goToPage(shownPage() + 1);
}

void TPrintPreviewForm::uLastClick()
{
    goToPage(document().pageCount());
}

void TPrintPreviewForm::zoomInClick()
{
    // From 400 the zoom stays at 400.
    GmPreview1->setZoom(std::min(zoom() + zoomStep, largestZoom));
}

void TPrintPreviewForm::zoomOutClick()
{
    // At 10 nothing happens, so the zoom never reaches 0.
    if (zoom() > zoomStep)
        GmPreview1->setZoom(zoom() - zoomStep);
}

int TPrintPreviewForm::zoom() const
{
    return GmPreview1->zoom();
}

int TPrintPreviewForm::shownPage() const
{
    // PagePreview counts from 0; the dialog's buttons, boxes and printing count from 1.
    return GmPreview1->shownPage() + 1;
}

QString TPrintPreviewForm::statusText(int panel) const
{
    return statusPanels.at(std::size_t(panel))->text();
}

bool TPrintPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    // Any Enter not in fromPage comes from one of the two size boxes, and either applies the
    // custom paper.
    if (watched == fromPage)
        fromPageKeyPress();
    else
        pageHeightKeyPress();
    return true;  // Enter is swallowed, so it never reaches a default button
}

void TPrintPreviewForm::fromPageKeyPress()
{
    const PageJump jump = checkPageJump(fromPage->text(), document().pageCount());
    // An out-of-range page only shows the message; a non-number gives no message and page 0, so
    // nothing happens.
    if (!jump.message.isEmpty()) {
        messageBox(jump.message, this);
        return;
    }
    if (jump.page > 0) {
        GmPreview1->showPage(jump.page - 1);
        statusPanels[1]->setText(QStringLiteral("第 %1 頁").arg(jump.page));
    }
}

void TPrintPreviewForm::pageSizeChange()
{
    const std::optional<QSizeF> paper = paperMillimetres(pageSize->currentIndex());
    const bool custom = !paper;
    for (QLineEdit *box : {pageHeight, pageWidth}) {
        // A standard paper locks the boxes in silver; the custom entry makes them editable in
        // white.
        box->setReadOnly(!custom);
        box->setStyleSheet(custom ? "background: white" : "background: silver");
    }
    if (custom) {
        // Choosing the custom entry applies whatever the boxes already hold.
        applyCustomPaper();
        return;
    }
    // applyCustomPaper forces portrait, so the window's orientation is restored before a standard
    // size is set.
    document().setOrientation(windowOrientation);
    setPaper(*paper);
    // The boxes then show the standard size the way it prints.
    showPaperSize(document().paper().orientedMillimetres());
}

void TPrintPreviewForm::pageHeightKeyPress()
{
    applyCustomPaper();
}

void TPrintPreviewForm::applyCustomPaper()
{
    double width = 0;
    double height = 0;
    // A size that is not a number, or no size at all, leaves the paper as it was.
    if (!tryParseFloatText(pageWidth->text().trimmed().toStdString(), width) ||
        !tryParseFloatText(pageHeight->text().trimmed().toStdString(), height) || width <= 0 || height <= 0)
        return;
    // The margins, the running head and the page number leave no room for a
    // line on a smaller paper: it is refused rather than laid out as nonsense.
    // The boxes go back to the paper in force, so that they describe the page
    // that prints and picking "自定" again does not refuse the same size.
    if (width < smallestPaperMillimetres || height < smallestPaperMillimetres) {
        // Example: a width of 40 is refused and the boxes go back to the paper in force.
        messageBox(QStringLiteral("紙張的高度和寬度最少要 %1 mm.").arg(smallestPaperMillimetres), this);
        showPaperSize(document().paper().orientedMillimetres());
        return;
    }
    // Portrait keeps the typed width and height as they stand, so 297 wide by 210 high stays wider
    // than tall.
    document().setOrientation(QPageLayout::Portrait);
    setPaper(QSizeF(width, height));
}

void TPrintPreviewForm::showPaperSize(QSizeF printedMillimetres)
{
    pageHeight->setText(millimetreText(printedMillimetres.height()));
    pageWidth->setText(millimetreText(printedMillimetres.width()));
}

void TPrintPreviewForm::setPaper(QSizeF portraitMillimetres)
{
    // setPaperSize takes the size in millimetres before orientation; layOutAgain then replays
    // every step on it.
    document().setPaperSize(portraitMillimetres);
    layOutAgain();
}

bool TPrintPreviewForm::printPages(int first, int last)
{
    // With no printer installed there is nothing to pick a device from.
    if (printer->count() == 0) {
        messageBox(noPrinterMessage, this);
        return false;
    }
    // The device is the printer picked in the combo, at the printer's high resolution.
    QPrinter device(QPrinterInfo::printerInfo(printer->currentText()), QPrinter::HighResolution);
    device.setDocName(windowTitle());
    // Page positions count from the paper's corner, not the printable area's.
    device.setFullPage(true);
    // A custom size of 210 x 297 mm goes out as A4, 297 x 210 mm as A4
    // landscape: paintPages recognises the standard sizes either way round.
    if (!paintPages(device, document(), first - 1, last - 1)) {
        messageBox(printFailedMessage, this);
        return false;
    }
    return true;
}

void TPrintPreviewForm::printButtonClick()
{
    const PrintRange range = checkPrintRange(fromPage->text(), toPage->text(), document().pageCount());
    if (!range.valid()) {
        messageBox(range.message, this);
        return;
    }
    // The range is already trimmed: from 2 to 99 over 5 pages prints pages 2 to 5.
    printPages(range.first, range.last);
}

void TPrintPreviewForm::printCurrentButtonClick()
{
    // Prints only the page shown, as a range of one.
    printPages(shownPage(), shownPage());
}

void TPrintPreviewForm::pdfButtonClick()
{
    QString path = QFileDialog::getSaveFileName(this, pdfButton->text(), QString(), "PDF (*.pdf)");
    if (path.isEmpty())
        return;
    // The suffix is added when missing, so "report" becomes "report.pdf" and "A.PDF" stays as it
    // is.
    if (!path.endsWith(".pdf", Qt::CaseInsensitive))
        path += ".pdf";
    // The failure shows the same message as a failed export.
    if (!writePdf(path, document()))
        messageBox(unwritableMessage, this);
}

void TPrintPreviewForm::NoActionExecute()
{
    // Closes the dialog with the Rejected result, whether the action came from Escape or from
    // Button1.
    reject();
}
