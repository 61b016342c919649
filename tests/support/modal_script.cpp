#include "tests/support/modal_script.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <vector>

namespace {

constexpr int pollMilliseconds = 10;

// Windows a script has taken, so that a second script waits for the window
// the first one's steps open. A window that was closed is free again: shown
// once more (a dialog that comes back after a failed attempt) it goes to the
// next script.
std::vector<QPointer<QWidget>> &claimedWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    std::erase_if(windows, [](const QPointer<QWidget> &window) { return window.isNull() || !window->isVisible(); });
    return windows;
}

bool isClaimed(QWidget *window)
{
    for (const auto &claimed : claimedWindows())
        if (claimed == window)
            return true;
    return false;
}

// Keys and shortcuts only reach the active window; a window that had a
// question stacked on it may not be active again yet.
QWidget *keyTarget(QWidget *modal)
{
    if (!modal->isActiveWindow()) {
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal, 1000))
            qWarning("ModalScript: the modal window did not become active");
    }
    QWidget *focused = modal->focusWidget();
    return focused ? focused : modal;
}

// Scripts in the order they were made, so that the oldest one still waiting
// takes the next window.
std::vector<ModalScript *> &liveScripts()
{
    static std::vector<ModalScript *> scripts;
    return scripts;
}

} // namespace

ModalScript::ModalScript(std::vector<Step> steps, int waitMilliseconds)
    : steps(std::move(steps)), modalAtStart(QApplication::activeModalWidget()),
      attemptsLeft(waitMilliseconds / pollMilliseconds)
{
    timer.setInterval(pollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    timer.start();
    liveScripts().push_back(this);
}

ModalScript::~ModalScript()
{
    timer.stop();
    std::erase(liveScripts(), this);
}

bool ModalScript::waitsFor(QWidget *modal) const
{
    return timer.isActive() && modal != modalAtStart;
}

void ModalScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    ModalScript *oldestWaiting = nullptr;
    if (modal && modal->isVisible() && !isClaimed(modal)) {
        for (ModalScript *script : liveScripts())
            if (script->waitsFor(modal)) {
                oldestWaiting = script;
                break;
            }
    }
    if (!oldestWaiting) {
        if (--attemptsLeft <= 0)
            timer.stop();
        return;
    }
    oldestWaiting->take(modal);
}

void ModalScript::take(QWidget *modal)
{
    timer.stop();
    hasRun = true;
    claimedWindows().emplace_back(modal);
    QPointer<QWidget> guard(modal);
    for (const Step &step : steps) {
        if (!guard || !guard->isVisible())
            break;
        step(guard);
    }
    if (guard && guard->isVisible()) {
        wasLeftOpen = true;
        guard->close();
    }
}

ModalScript::Step ModalScript::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return [key, modifiers](QWidget *modal) { QTest::keyClick(keyTarget(modal), key, modifiers); };
}

ModalScript::Step ModalScript::typeText(const QString &text)
{
    return [text](QWidget *modal) {
        QWidget *target = keyTarget(modal);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                // Chinese text arrives from the input method, not as key presses.
                QInputMethodEvent event;
                event.setCommitString(QString(c));
                QApplication::sendEvent(target, &event);
            }
        }
    };
}

ModalScript::Step ModalScript::click(const QString &objectName)
{
    return [objectName](QWidget *modal) {
        if (auto *target = modal->findChild<QWidget *>(objectName))
            QTest::mouseClick(target, Qt::LeftButton);
    };
}

ModalScript::Step ModalScript::closeWindow()
{
    return [](QWidget *modal) { modal->close(); };
}
