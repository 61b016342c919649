#pragma once
// The screen side of the print preview: one page of a PageDocument at a
// zoom percentage, on a grey desk, scrolled when larger than the window.
#include "client/shell/print/page_document.h"

#include <QScrollArea>

class PagePreview : public QScrollArea {
    Q_OBJECT

public:
    explicit PagePreview(QWidget *parent = nullptr);

    PageDocument &document() { return pages; }
    const PageDocument &document() const { return pages; }

    // 100 shows the page at its size on paper.
    int zoom() const { return zoomPercent; }
    void setZoom(int percent);
    // The page shown, 0-based.
    int shownPage() const { return shown; }
    void showPage(int index);
    // After the document or its paper changed.
    void refresh();

private:
    class Sheet;

    PageDocument pages;
    Sheet *sheet;
    int zoomPercent = 80;
    int shown = 0;
};
