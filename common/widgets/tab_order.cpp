/*
 * Walks the window's layout tree depth first and collects each widget that accepts Tab focus once,
 * in reading order, then links them pair by pair with setTabOrder. Form layouts are read by row
 * and role, grid layouts by cell, and other layouts by item index. A widget that has its own
 * layout is descended into instead of being taken itself.
 */
#include "common/widgets/tab_order.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Declared ahead because collect and collectItem call each other for nested layouts.
void collect(QLayout *layout, std::vector<QWidget *> &controls);

void collectItem(QLayoutItem *item, std::vector<QWidget *> &controls) {
    if (!item) return;
    if (QLayout *inner = item->layout()) {
        collect(inner, controls);
        return;
    }
    QWidget *widget = item->widget();
    if (!widget) return;
    // A container contributes only what its layout holds, never itself.
    if (widget->layout()) {
        collect(widget->layout(), controls);
    } else if ((widget->focusPolicy() & Qt::TabFocus) &&
               std::find(controls.begin(), controls.end(), widget) == controls.end()) {
        controls.push_back(widget);
    }
}

void collect(QLayout *layout, std::vector<QWidget *> &controls) {
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        // Item order is the order of adding; a row inserted above others
        // comes last there.
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                collectItem(form->itemAt(row, role), controls);
        return;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // Empty cells give null, which collectItem skips; a widget spanning several cells is found
        // once per cell, and the find above adds it only once.
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                collectItem(grid->itemAtPosition(row, column), controls);
        return;
    }
    for (int index = 0; index < layout->count(); ++index) collectItem(layout->itemAt(index), controls);
}

}  // namespace

void orderTabsByLayout(QWidget &window) {
    // A window without a layout keeps Qt's order of creation.
    if (!window.layout()) return;
    std::vector<QWidget *> controls;
    collect(window.layout(), controls);
    // Each call links one neighbouring pair; with fewer than two controls nothing is set.
    for (std::size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}
