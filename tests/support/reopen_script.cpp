/*
 * Polls every 10 ms through a reference to the caller's QPointer. Once the window has been seen
 * hidden and is again the active modal window, the steps run once and stop if it closes. A window
 * the steps leave open is closed afterwards.
 */
#include "tests/support/reopen_script.h"

#include <QApplication>
#include <QWidget>

ReopenScript::ReopenScript(QPointer<QWidget> &window, std::vector<ModalScript::Step> steps)
    : window(window), steps(std::move(steps)) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        if (!this->window) return;
        if (!this->window->isVisible()) {
            sawHidden = true;
            return;
        }
        if (!sawHidden || QApplication::activeModalWidget() != this->window) return;
        timer.stop();
        hasRun = true;
        for (const ModalScript::Step &step : this->steps) {
            if (!this->window || !this->window->isVisible()) break;
            step(this->window);
        }
        if (this->window && this->window->isVisible()) this->window->close();
    });
    timer.start();
}
