#include "common/widgets/small_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void maximiseOnSmallScreen(QWidget *window) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->size() == QSize(800, 600)) window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
