#pragma once
// The checks of the preview's page boxes, apart from the window.
#include <QString>

// A page number typed into "頁數由" and confirmed with Enter.
struct PageJump {
    int page = 0;         // 1-based; 0 when nothing is to happen
    QString message;      // shown instead of jumping when not empty
};
PageJump checkPageJump(const QString &text, int pageCount);

// The pages "頁數由 .. 至" ask to print, 1-based. A "至" beyond the last page
// prints up to the last page; a "由" above the document or above "至", below
// 1, or either box not a whole number gives a message and no pages.
struct PrintRange {
    int first = 0;
    int last = 0;
    QString message;

    bool valid() const { return message.isEmpty(); }
};
PrintRange checkPrintRange(const QString &from, const QString &to, int pageCount);
