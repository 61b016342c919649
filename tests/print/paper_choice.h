#pragma once
// Another paper chosen in a print preview that has been drawn on: an item of
// its paper list, as the employee picks it, and the orientation; or a size
// of its own, typed into 高度 and 寬度 after picking 自定.
#include "client/shell/print/paper_sizes.h"
#include "client/shell/print/print_preview_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

inline void choosePaper(TPrintPreviewForm &preview, int paper, QPageLayout::Orientation orientation)
{
    auto *sizes = preview.findChild<QComboBox *>("pageSize");
    sizes->setCurrentIndex(paper);
    emit sizes->activated(paper);
    preview.setOrientation(orientation);
}

inline void chooseCustomPaper(TPrintPreviewForm &preview, double heightMillimetres, double widthMillimetres)
{
    choosePaper(preview, PaperCustom, QPageLayout::Portrait);
    auto *height = preview.findChild<QLineEdit *>("pageHeight");
    height->setText(QString::number(heightMillimetres));
    preview.findChild<QLineEdit *>("pageWidth")->setText(QString::number(widthMillimetres));
    QTest::keyClick(height, Qt::Key_Return);
}
