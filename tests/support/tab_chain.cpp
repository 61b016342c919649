/*
 * Lists the Tab-reachable controls of a shown window in two orders. placedControls sorts them into
 * screen lines, and screenOrder reports that order directly. tabChain walks the focus chain from
 * the first of them.
 */
#include "tests/support/tab_chain.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

bool reachable(const QWidget *widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_");
}

struct Placed {
    QWidget *widget;
    QRect area;  // in the window's coordinates
};

// The window() check keeps out controls of other windows parented to this one. Areas are in window
// coordinates, so controls inside nested containers compare on one scale.
std::vector<Placed> placedControls(QWidget &window) {
    std::vector<Placed> controls;
    for (QWidget *child : window.findChildren<QWidget *>())
        if (reachable(child) && child->window() == &window)
            controls.push_back({child, QRect(child->mapTo(&window, QPoint(0, 0)), child->size())});
    std::sort(controls.begin(), controls.end(), [](const Placed &a, const Placed &b) {
        return a.area.top() != b.area.top() ? a.area.top() < b.area.top() : a.area.left() < b.area.left();
    });
    // One line: controls whose middle lies within the height of the line's
    // first control, left to right.
    for (std::size_t first = 0; first < controls.size();) {
        std::size_t end = first + 1;
        // A control joins the line if its middle is no lower than the first control's bottom.
        // Example: a first control at top 10, height 20 (bottom 29) takes one at top 12, height
        // 24, whose centre y is 23.
        const QRect line = controls[first].area;
        while (end < controls.size() && controls[end].area.center().y() <= line.bottom()) ++end;
        std::sort(controls.begin() + long(first), controls.begin() + long(end),
                  [](const Placed &a, const Placed &b) { return a.area.left() < b.area.left(); });
        first = end;
    }
    return controls;
}

}  // namespace

QStringList screenOrder(QWidget &window) {
    QStringList names;
    for (const Placed &control : placedControls(window)) names << control.widget->objectName();
    return names;
}

QStringList tabChain(QWidget &window) {
    const std::vector<Placed> controls = placedControls(window);
    QStringList names;
    if (controls.empty()) return names;
    QWidget *start = controls.front().widget;
    QWidget *at = start;
    // The size check ends a chain that never returns to start, at most one name past the number of
    // controls.
    do {
        // The focus chain also holds hidden, disabled, unnamed and inner widgets and those of
        // other windows, so each one is filtered.
        if (reachable(at) && at->window() == &window) names << at->objectName();
        at = at->nextInFocusChain();
    } while (at != start && names.size() <= int(controls.size()));
    return names;
}
