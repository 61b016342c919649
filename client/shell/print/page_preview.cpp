/*
 * Shows one page of the preview's document on a Sheet widget held inside the scroll area. The
 * Sheet reads the zoom, the document and the shown page back from its PagePreview on every resize
 * and paint. Each PagePreview setter therefore only stores its value, then asks the Sheet to
 * resize through fitToPage or to repaint through update.
 */
#include "client/shell/print/page_preview.h"

#include "client/shell/print/page_renderer.h"

#include <QPainter>

class PagePreview::Sheet : public QWidget {
public:
    // Grey margin in widget pixels on every side of the paper; it also leaves room for the 4-pixel
    // shadow.
    static constexpr int desk = 12;

    explicit Sheet(PagePreview &preview) : preview(preview) {}

    // Widget pixels per 1/96-inch page unit: at zoom 80, on a screen whose logical DPI equals
    // pixelsPerInch, this is 0.8.
    double scale() const { return preview.zoom() / 100.0 * logicalDpiX() / pixelsPerInch; }

    void fitToPage()
    {
        const PageDocument &document = preview.document();
        resize(int(document.pageWidth() * scale()) + 2 * desk, int(document.pageHeight() * scale()) + 2 * desk);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const PageDocument &document = preview.document();
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QRectF paper(desk, desk, document.pageWidth() * scale(), document.pageHeight() * scale());
        painter.fillRect(paper.translated(4, 4), QColor(64, 64, 64));
        painter.fillRect(paper, Qt::white);
        // The clip is set before the transform, so it stays in widget pixels and nothing is drawn
        // beyond the paper.
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        painter.scale(scale(), scale());
        paintPage(painter, document, preview.shownPage());
    }

private:
    PagePreview &preview;
};

PagePreview::PagePreview(QWidget *parent) : QScrollArea(parent), sheet(new Sheet(*this))
{
    setWidget(sheet);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    sheet->fitToPage();
}

void PagePreview::setZoom(int percent)
{
    zoomPercent = percent;
    sheet->fitToPage();
}

void PagePreview::showPage(int index)
{
    // Keeps the index inside the document, so a request past the last page shows the last page.
    shown = std::clamp(index, 0, pages.pageCount() - 1);
    sheet->update();
}

void PagePreview::refresh()
{
    shown = std::clamp(shown, 0, pages.pageCount() - 1);
    sheet->fitToPage();
}
