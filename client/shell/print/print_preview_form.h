#pragma once
// The client's one printing service. A window creates it, draws onto its
// pages (printTitle, printGrid, printForm), and shows it modally; the
// employee pages, zooms, picks printer, paper and page range, prints, saves
// a PDF or exports the printed grid.
//
// The preview keeps each of those calls as a step of the printout's layout:
// another paper or orientation lays the whole printout out again on it, so
// that no line is lost or cut and the page numbers stay at the pages' feet.
// What the steps print from (grids, windows) stays alive while the preview
// is open, as it does while a modal preview is shown.
#include "client/shell/export/export_file.h"
#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/page_document.h"

#include <QDialog>
#include <QPageLayout>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PagePreview;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGridView;
struct FormPrintContext;

class TPrintPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintPreviewForm(QWidget *owner);

    // The lines given to printTitle; the export repeats them.
    std::array<QString, 3> titleBlock;
    // The grid last laid out by printGrid; its presence shows the export
    // button. The caller keeps the grid alive while the preview is open.
    const StringGridModel *printedGrid = nullptr;
    // The last left-aligned (text) column of the printed grid; later columns
    // are right-aligned and exported as numbers. -1: all are text.
    int lastLeftColumn = -1;
    // Black cell borders in printed grids; white (invisible) by default.
    bool blackCellLines = false;
    // Columns repeated on every part of a grid too wide for the paper; -1:
    // the text columns up to lastLeftColumn.
    int keyColumns = -1;

    // The pages (the preview shows and prints them). Its running head is
    // kept when the printout is laid out again.
    PageDocument &document();
    // The way round the listed papers print: portrait by default. It only
    // chooses the paper the preview starts with; a size typed in 高度 and
    // 寬度 prints as typed. A printout already drawn is laid out again.
    void setOrientation(QPageLayout::Orientation orientation);

    // Company name, window caption, subtitle, centred over a double rule.
    void printTitle(const QString &line1, const QString &line2, const QString &line3);
    // Lays the whole grid out from (x, y) over as many pages as it needs, in
    // the view's font. lastLeft -1: every column is text.
    void printGrid(int x, int y, const StringGridView &grid, int lastLeft);
    void printGrid(int x, int y, const StringGridModel &grid, const QFont &font, int lastLeft);
    // Every visible control of the window as it looks on the screen, from
    // (x, y); its grids through printGrid with `lastLeftColumn`. A window
    // wider than the paper leaves (as much room on the right as x on the
    // left) is scaled down to fit. A form that runs over more than one page
    // has its pages numbered.
    void printForm(QWidget *window, int x, int y);
    void printControl(QWidget *control, int x, int y);

    // Writes the printed grid with the title block to a file chosen in
    // `SaveDialog2`.
    void exportButtonClick();
    // The export after the dialog: `path` as chosen, `chosen` the format of
    // the dialog's filter (used when the name has no known extension). Asks
    // before replacing a file and offers to open the file written. True
    // when the file was written.
    bool exportToFile(const QString &path, ExportFormat chosen);

    // Handlers of the window's controls.
    void uFirstClick();
    void uPreviousClick();
    void uNextClick();
    void uLastClick();
    void zoomInClick();
    void zoomOutClick();
    void fromPageKeyPress();
    void pageSizeChange();
    void pageHeightKeyPress();
    void printButtonClick();
    void printCurrentButtonClick();
    void pdfButtonClick();
    void NoActionExecute();

    int zoom() const;
    // The page shown, 1-based.
    int shownPage() const;
    QString statusText(int panel) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormShow();
    void showPageCount();
    void goToPage(int page);
    void applyCustomPaper();
    // The 高度 and 寬度 boxes: the page as it prints.
    void showPaperSize(QSizeF printedMillimetres);
    void setPaper(QSizeF portraitMillimetres);
    // Runs the step on the pages and keeps it for laying them out again.
    void layOut(std::function<void()> step);
    // Every kept step again, on empty pages of the paper now chosen.
    void layOutAgain();
    bool printPages(int first, int last);
    FormPrintContext formContext(PageDocument &target);
    void layForm(QWidget &window, int x, int y);
    double layGrid(PageDocument &target, int x, int y, const StringGridModel &grid, const QFont &font, int lastLeft);

    PagePreview *GmPreview1;
    QPushButton *uFirst, *uPrevious, *uNext, *uLast;
    QPushButton *zoomIn, *zoomOut;
    QPushButton *printCurrentButton, *printButton, *exportButton, *pdfButton, *Button1;
    QComboBox *printer, *pageSize;
    QLineEdit *fromPage, *toPage, *pageHeight, *pageWidth;
    std::array<QLabel *, 2> statusPanels;
    QFileDialog *SaveDialog2;
    // Table widgets of a printed window, copied as grids the pages print from.
    std::vector<std::unique_ptr<StringGridModel>> tableGrids;
    // The orientation the window asked for, kept for the listed papers.
    QPageLayout::Orientation windowOrientation = QPageLayout::Portrait;
    // What drew the pages, in order.
    std::vector<std::function<void()>> layoutSteps;
};
