#pragma once
// Reading a page model back in tests.
#include "client/shell/print/page_document.h"

#include <QString>

#include <ostream>

#include <vector>

inline std::vector<TextOp> textsOf(const Page &page)
{
    std::vector<TextOp> texts;
    for (const DrawOp &op : page.ops)
        if (const auto *text = std::get_if<TextOp>(&op))
            texts.push_back(*text);
    return texts;
}

inline const TextOp *findText(const Page &page, const QString &text)
{
    for (const DrawOp &op : page.ops)
        if (const auto *found = std::get_if<TextOp>(&op); found && found->text == text)
            return found;
    return nullptr;
}

template <typename Op>
std::vector<Op> opsOf(const Page &page)
{
    std::vector<Op> found;
    for (const DrawOp &op : page.ops)
        if (const auto *one = std::get_if<Op>(&op))
            found.push_back(*one);
    return found;
}

// How many times the text is drawn, over all the pages.
inline int timesPrinted(const PageDocument &document, const QString &text)
{
    int times = 0;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const DrawOp &op : document.page(page).ops)
            if (const auto *found = std::get_if<TextOp>(&op); found && found->text == text)
                ++times;
    return times;
}

// The rectangles (grid cells, frames) of all the pages that reach closer
// than `margin` pixels to the paper's edges.
inline int rectsOffPaper(const PageDocument &document, double margin)
{
    const QRectF printable(margin, margin, document.pageWidth() - 2 * margin, document.pageHeight() - 2 * margin);
    int off = 0;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const RectOp &rect : opsOf<RectOp>(document.page(page)))
            off += !printable.contains(rect.rect);
    return off;
}

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
