#pragma once
// Where the Tab key goes in a window, by the object names of its controls,
// and where the same controls stand on screen, for tests that compare them.
// Controls are those Tab can reach: visible, enabled, named (Qt's inner
// widgets, "qt_...", left out) and taking the focus by Tab. The window must
// be shown (its layout has placed the controls).
#include <QStringList>

class QWidget;

// The controls in the order of Tab from the first control on screen, once
// round the chain.
QStringList tabChain(QWidget &window);
// The controls from top to bottom, those on one line from left to right.
QStringList screenOrder(QWidget &window);
