#pragma once
// The pages of a printout: a paper size in millimetres with its orientation,
// and per page a list of drawing operations whose positions and sizes are
// pixels of 1/96 inch from the paper's top-left corner. The screen preview,
// printers and PDF files all paint these pages through paintPage().
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <deque>
#include <variant>
#include <vector>

constexpr double pixelsPerInch = 96.0;
constexpr double millimetresPerInch = 25.4;
inline double millimetresToPixels(double mm) { return mm * pixelsPerInch / millimetresPerInch; }
inline double pixelsToMillimetres(double px) { return px * millimetresPerInch / pixelsPerInch; }

// The face every printout asks for; fontconfig maps it to an installed Ming font.
inline const QString printFontFamily = QStringLiteral("新細明體");

// Text placed in `box` by Qt alignment `flags`, never clipped: a zero-sized
// box at (x, y) with AlignLeft | AlignTop puts the text's top-left corner
// there; AlignRight puts its right end at x, AlignHCenter its centre.
struct TextOp {
    QRectF box;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    QString text;
    QFont font;
    QColor color = Qt::black;
    // Filled behind the text when valid (a caption over a frame's line).
    QColor background;
};

struct LineOp {
    QPointF from;
    QPointF to;
    QPen pen;
};

// A rectangle; `radius` > 0 rounds its corners.
struct RectOp {
    QRectF rect;
    QPen pen;
    QBrush brush;
    double radius = 0;
};

struct EllipseOp {
    QRectF rect;
    QPen pen;
    QBrush brush;
};

struct ImageOp {
    QRectF target;
    QImage image;
};

using DrawOp = std::variant<TextOp, LineOp, RectOp, EllipseOp, ImageOp>;

struct Page {
    // A deque: ops never move once added (QFont and QBrush would be copied).
    std::deque<DrawOp> ops;
};

// Paper as it is named: width and height of the portrait sheet.
struct PaperSetup {
    QSizeF portraitMillimetres{210, 297};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // Width and height as the sheet is printed.
    QSizeF orientedMillimetres() const;
};

class PageDocument {
public:
    // Starts with one empty page, A4 portrait.
    PageDocument();

    const PaperSetup &paper() const { return paperSetup; }
    void setPaperSize(QSizeF portraitMillimetres) { paperSetup.portraitMillimetres = portraitMillimetres; }
    void setOrientation(QPageLayout::Orientation orientation) { paperSetup.orientation = orientation; }
    // The page's width and height in 1/96-inch pixels, as printed.
    double pageWidth() const;
    double pageHeight() const;
    // How large the pages come out on paper: below 1 for a sheet enlarged to
    // be shrunk onto the paper (a window wider than the paper).
    double paperScale() const { return scale; }
    // `origin`: the point the sheet and the paper have in common.
    void setPaperScale(double factor, QPointF origin = {})
    {
        scale = factor;
        this->origin = origin;
    }
    QPointF paperOrigin() const { return origin; }
    // The y on these pages of what comes out `paperY` pixels below the top
    // of the paper (the same y on pages that are not scaled).
    double sheetY(double paperY) const;
    // The same for x, from the paper's left edge.
    double sheetX(double paperX) const;

    int pageCount() const { return int(pages.size()); }
    const Page &page(int index) const { return pages.at(std::size_t(index)); }
    // Drawing goes to the current page (0-based).
    int currentPage() const { return current; }
    void setCurrentPage(int index);
    // Adds a page after the last one and makes it current.
    void newPage();
    // Back to one empty page, unnumbered, without a running head.
    void clear();

    // Every page carries its number at its foot ("第 n 頁 / 共 m 頁"), for
    // printouts whose pages must be read in order.
    void numberPages() { numbered = true; }
    bool pagesNumbered() const { return numbered; }
    // The number at the foot of page `index` (0-based) of a numbered document.
    TextOp pageNumber(int index) const;

    // What the pages after the first say at their top, so that a loose page
    // tells which document it belongs to ("入貨單 N000123"); empty: nothing.
    void setRunningHead(const QString &text) { head = text; }
    const QString &runningHead() const { return head; }
    // The running head as drawn on page `index` (an empty text on page 0).
    TextOp runningHead(int index) const;

    void add(DrawOp op);
    // Convenience forms of add().
    void addText(QPointF at, const QString &text, const QFont &font, int flags = Qt::AlignLeft | Qt::AlignTop,
                 QColor color = Qt::black);
    void addLine(QPointF from, QPointF to, const QPen &pen = QPen(Qt::black));
    void addRect(const QRectF &rect, const QPen &pen, const QBrush &brush = Qt::NoBrush, double radius = 0);
    void addEllipse(const QRectF &rect, const QPen &pen, const QBrush &brush = Qt::NoBrush);
    void addImage(const QRectF &target, const QImage &image);

private:
    PaperSetup paperSetup;
    std::vector<Page> pages;
    int current = 0;
    bool numbered = false;
    QString head;
    double scale = 1;
    QPointF origin;
};
