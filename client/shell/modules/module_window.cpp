/*
 * Gives every module window two helpers that work through its QDialog: enabling a control by
 * objectName, where an action wins over a widget of that name, and a modal show.
 */
#include "client/shell/modules/module_window.h"

#include <QAction>
#include <QDialog>
#include <QWidget>

bool ModuleWindow::enableControl(const QString &name, bool enabled) {
    QDialog &dialog = window();
    if (auto *action = dialog.findChild<QAction *>(name)) {
        action->setEnabled(enabled);
        return true;
    }
    if (auto *widget = dialog.findChild<QWidget *>(name)) {
        widget->setEnabled(enabled);
        return true;
    }
    return false;
}

int ModuleWindow::showModal() { return window().exec(); }
