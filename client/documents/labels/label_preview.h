#pragma once
// The label designer's preview: the pages one below the other, white on
// grey, at a zoom in percent of their printed size.
#include <QScrollArea>

#include "client/documents/labels/label_pages.h"

class LabelPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int zoomStep = 10;

    explicit LabelPreview(QWidget *parent = nullptr);

    // Drops every page and sets the paper of the next ones.
    void clear(const QPageSize &paper);
    void newPage();
    // The page being drawn on (a first one is begun when there is none).
    LabelPage &currentPage();
    const LabelPages &pages() const { return pages_; }
    // Shows the pages as they now are.
    void updatePages();

    int zoom() const { return zoom_; }
    void setZoom(int percent);

private:
    LabelPages pages_;
    int zoom_ = 60;
    QWidget *sheet_;
};
