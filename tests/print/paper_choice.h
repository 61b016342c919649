#pragma once
// Another paper chosen in a print preview that has been drawn on: an item of
// its paper list, as the employee picks it, and the orientation.
#include "client/shell/print/print_preview_form.h"

#include <QComboBox>

inline void choosePaper(TPrintPreviewForm &preview, int paper, QPageLayout::Orientation orientation)
{
    auto *sizes = preview.findChild<QComboBox *>("pageSize");
    sizes->setCurrentIndex(paper);
    emit sizes->activated(paper);
    preview.setOrientation(orientation);
}
