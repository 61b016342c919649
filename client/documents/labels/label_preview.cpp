/*
 * Shows label pages in a scroll area, stacked top to bottom on a grey sheet widget. The sheet
 * holds references to the preview's pages and zoom, so it always draws their current values. After
 * clear, newPage or drawing on currentPage, updatePages must be called to resize and repaint the
 * sheet.
 */
#include "client/documents/labels/label_preview.h"

#include <QPainter>
#include <QPaintEvent>

#include "client/documents/labels/label_page_painter.h"

namespace {

constexpr int pageGap = 12;

class PreviewSheet : public QWidget {
public:
    // These references stay valid because pages_ and zoom_ are declared before sheet_, so they are
    // built first and outlive the sheet they own.
    PreviewSheet(const LabelPages &pages, const int &zoom) : pages_(pages), zoom_(zoom) {}

    // One page's size on the screen at the current zoom.
    QSize pageSize() const {
        const QSizeF mm = pages_.paper.size(QPageSize::Millimeter);
        // Example: A4 is 210 mm wide; at 96 dpi and 60% zoom that is 210*96/25.4*0.6, about 476
        // pixels.
        const double pixelsPerMm = logicalDpiX() / 25.4 * zoom_ / 100.0;
        return QSize(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm));
    }

    void fit() {
        const QSize page = pageSize();
        // Counting at least one page means an empty preview still shows a blank white page.
        const int count = std::max<int>(1, static_cast<int>(pages_.pages.size()));
        setFixedSize(page.width() + 2 * pageGap, count * (page.height() + pageGap) + pageGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QSize page = pageSize();
        // Example: 96 dpi at 60% gives 0.6 screen pixels per 1/96 inch.
        const double scale = logicalDpiX() / 96.0 * zoom_ / 100.0;
        const int count = std::max<int>(1, static_cast<int>(pages_.pages.size()));
        for (int i = 0; i < count; ++i) {
            const QRect area(pageGap, pageGap + i * (page.height() + pageGap), page.width(), page.height());
            painter.fillRect(area, Qt::white);
            // Only the placeholder page of an empty preview has no labels; it stays blank.
            if (i >= static_cast<int>(pages_.pages.size())) continue;
            painter.save();
            // Clipping keeps labels that run past the paper from spilling onto the grey gap.
            painter.setClipRect(area);
            painter.translate(area.topLeft());
            paintLabelPage(painter, pages_.pages[i], scale);
            painter.restore();
        }
    }

private:
    const LabelPages &pages_;
    const int &zoom_;
};

}  // namespace

LabelPreview::LabelPreview(QWidget *parent) : QScrollArea(parent), sheet_(new PreviewSheet(pages_, zoom_)) {
    setWidget(sheet_);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    updatePages();
}

void LabelPreview::clear(const QPageSize &paper) {
    pages_.paper = paper;
    pages_.pages.clear();
}

void LabelPreview::newPage() { pages_.pages.emplace_back(); }

LabelPage &LabelPreview::currentPage() {
    if (pages_.pages.empty()) newPage();
    return pages_.pages.back();
}

void LabelPreview::updatePages() { static_cast<PreviewSheet *>(sheet_)->fit(); }

void LabelPreview::setZoom(int percent) {
    // Zoom never falls below 10%, so zooming out cannot make the pages vanish.
    zoom_ = std::max(zoomStep, percent);
    updatePages();
}
