/*
 * Turns the text of the preview's page boxes into 1-based page numbers, or into a message to show.
 * pageNumber does the strict parse, and the two checks apply the bounds of the page count.
 */
#include "client/shell/print/page_range.h"

#include "common/core/number_text.h"

#include <optional>

namespace {

const QString belowOne = QStringLiteral("頁數不能少過零.");
const QString beyondLast = QStringLiteral("頁數不能太過總頁數.");

// The strict whole-number reading of a page box.
std::optional<int> pageNumber(const QString &text, QString &message)
{
    try {
        // Surrounding spaces are trimmed first; any text parseIntText rejects gives a message
        // quoting the text as typed.
        return parseIntText(text.trimmed().toStdString());
    } catch (const NumberConversionError &) {
        message = QStringLiteral("'%1' 不是有效的頁數.").arg(text);
        return std::nullopt;
    }
}

} // namespace

PageJump checkPageJump(const QString &text, int pageCount)
{
    PageJump jump;
    QString ignored;
    // The parse message is dropped, so a non-number leaves page 0 and an empty message.
    const std::optional<int> page = pageNumber(text, ignored);
    if (!page)
        return jump;  // not a number: Enter does nothing
    if (*page <= 0)
        jump.message = belowOne;
    else if (*page > pageCount)
        jump.message = beyondLast;
    else
        jump.page = *page;
    return jump;
}

PrintRange checkPrintRange(const QString &from, const QString &to, int pageCount)
{
    PrintRange range;
    // The "to" box is read first and "from" only if it parsed, so a bad "to" is the one reported
    // when both are bad.
    const std::optional<int> last = pageNumber(to, range.message);
    const std::optional<int> first = last ? pageNumber(from, range.message) : std::nullopt;
    if (!first || !last)
        return range;
    if (*first <= 0 || *last <= 0)
        range.message = belowOne;
    else if (*first > pageCount)
        range.message = beyondLast;
    else if (*first > *last)
        range.message = QStringLiteral("起始頁數不能大過結束頁數.");
    else {
        range.first = *first;
        // Example: with 5 pages, from 2 to 9 gives pages 2 to 5.
        range.last = std::min(*last, pageCount);
    }
    return range;
}
