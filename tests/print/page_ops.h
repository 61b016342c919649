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

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
