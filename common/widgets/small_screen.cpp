#include "common/widgets/small_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void maximiseOnSmallScreen(QWidget *window) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->size() != QSize(800, 600)) return;
    // The size as well as the state: without a window manager the state alone
    // leaves the window at its design size, wider than the screen.
    window->resize(screen->availableGeometry().size());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
