#pragma once
// The Tab key in the order of the controls on screen. A window builds its
// controls in whatever order suits its code (a base class makes its buttons
// before the subclass makes the fields above them), so Qt's default chain,
// the order of creation, need not be the order the employee sees.
class QWidget;

// Chains every control that takes the focus by Tab in the order of the
// window's layouts: form rows from top to bottom (label, then field), grid
// cells row by row, box items in their order, nested layouts and the
// layouts of container widgets where they stand.
void orderTabsByLayout(QWidget &window);
