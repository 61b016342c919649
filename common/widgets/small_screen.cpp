/*
 * Makes a window fill the primary screen, either always or only when that screen is exactly 800 x
 * 600.
 */
#include "common/widgets/small_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void maximise(QWidget *window) {
    // Without a primary screen only the maximised state is set.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) window->resize(screen->availableGeometry().size());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void maximiseOnSmallScreen(QWidget *window) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Compares the full screen size, not the free area, so a taskbar does not change the outcome.
    if (screen && screen->size() == QSize(800, 600)) maximise(window);
}
