/*
 * Shared helpers for the main window tests. ClientFolder makes a temporary working folder with a
 * machine-id file, can write clientLogin.cfg, and yields MainFormOptions pointing there. The step
 * factories return lambdas that a ModalScript runs on the modal window. runLogin and
 * driveNextWindow block until a signal or the script says the window is done. pressKeyOn tries to
 * send keys through real focus and falls back to triggering the matching action. The
 * reconnect-offer helpers scan the top-level widgets, since the offer is not a modal window.
 */
#include "tests/main_window_support/client_fixture.h"

#include "common/protocol/net_address.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// mkdtemp fills in the XXXXXX of pattern in place. The machine-id 9abcdef1 read as int32 equals
// −0x6543210F, because 0x100000000 − 0x9abcdef1 = 0x6543210F.
ClientFolder::ClientFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-client-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    // 0x9abcdef1 is negative as an int32; the identity is its negation.
    write("machine-id", "9abcdef1000000000000000000000000\n");
}

// Removes the folder and everything written into it.
ClientFolder::~ClientFolder() { std::filesystem::remove_all(folder); }

void ClientFolder::write(const std::string &name, const std::string &text) const {
    // Binary mode writes "\n" unchanged; the temporary stream is flushed and closed at the end of
    // the statement.
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string ClientFolder::read(const std::string &name) const {
    std::ifstream in(file(name), std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ClientFolder::pointAt(const std::string &address) const {
    const NetAddress parsed = *parseNetAddress(address);
    write("clientLogin.cfg", parsed.host + "\n\n" + std::to_string(parsed.port) + "\n");
}

MainFormOptions ClientFolder::options() const {
    MainFormOptions options;
    options.workingFolder = folder;
    options.machineIdFile = file("machine-id");
    options.firstPassword = "KTRVO";
    // One attempt with no delay.
    options.connect = {1, std::chrono::milliseconds(0)};
    // 24*3600*1000 = 86,400,000 ms, one day, so neither poll fires during a test.
    options.pollInterval = 24 * 3600 * 1000;
    options.messagePollInterval = 24 * 3600 * 1000;
    return options;
}

ModalScript::Step readText(QString &text) {
    return [&text](QWidget *modal) {
        text.clear();
        // Joins every label's text in the order findChildren gives, with no separator; text is
        // cleared first so a reused string holds only this window's labels.
        for (QLabel *label : modal->findChildren<QLabel *>()) text += label->text();
    };
}

ModalScript::Step setEdit(const QString &name, const QString &text) {
    return [name, text](QWidget *modal) {
        // If no edit has that name, the step does nothing.
        if (auto *edit = modal->findChild<QLineEdit *>(name)) edit->setText(text);
    };
}

ModalScript::Step readEdit(const QString &name, QString &text) {
    return [name, &text](QWidget *modal) {
        // If no edit has that name, text keeps its old value.
        if (auto *edit = modal->findChild<QLineEdit *>(name)) text = edit->text();
    };
}

void runLogin(TMainForm &form) {
    // The spy exists before show() so it cannot miss an end signalled during show. A failed ASSERT
    // returns only from this function.
    QSignalSpy ended(&form, &TMainForm::loginLoopEnded);
    form.show();
    ASSERT_TRUE(ended.wait(30000)) << "the login loop did not end";
}

bool driveNextWindow(const std::function<void()> &open, std::vector<ModalScript::Step> steps) {
    // The script is set up before open() runs, so it is in place when the modal window appears.
    ModalScript script(std::move(steps), 20000);
    open();
    // Succeeds only if the script ran and the window did not stay open.
    return script.ran() && !script.leftOpen();
}

namespace {

// The enabled action of the window bound to the key, if any.
QAction *actionForKey(QWidget *window, Qt::Key key) {
    // Takes the first enabled action whose parent widget lies in this same top-level window and
    // whose shortcut is exactly this single key.
    for (QAction *action : window->findChildren<QAction *>()) {
        auto *owner = qobject_cast<QWidget *>(action->parent());
        if (owner && owner->window() == window && action->isEnabled() && action->shortcut() == QKeySequence(key))
            return action;
    }
    return nullptr;
}

}  // namespace

void pressKeyOn(QWidget *widget, Qt::Key key) {
    QWidget *window = widget->window();
    if (!window->isActiveWindow()) {
        // The wait's result is ignored; isActiveWindow is checked again just below.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 1000);
    }
    if (window->isActiveWindow()) {
        // Keys go where the employee's would: to the focused control.
        if (!window->focusWidget()) window->setFocus();
        // If no control takes focus even after setFocus, the window itself gets the key.
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
        return;
    }
    // The offscreen platform now and then leaves the focus with the window
    // under a modal one just shown; the key's action then runs as its
    // shortcut would have, and other keys go to the window itself.
    if (QAction *action = actionForKey(window, key)) {
        // Triggering the action stands in for the shortcut that could not fire.
        action->trigger();
        return;
    }
    QTest::keyClick(window, key);
}

ModalScript::Step pressKey(Qt::Key key) {
    return [key](QWidget *window) { pressKeyOn(window, key); };
}

void clickOn(QWidget *window, const QString &name) {
    auto *target = window->findChild<QWidget *>(name);
    // Either failed ASSERT ends the helper without clicking.
    ASSERT_NE(target, nullptr) << name.toStdString();
    ASSERT_TRUE(target->isEnabled()) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
}

ReconnectOfferBox *shownReconnectOffer() {
    // Takes the first visible ReconnectOfferBox among the top-level windows.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *offer = qobject_cast<ReconnectOfferBox *>(window); offer && offer->isVisible()) return offer;
    return nullptr;
}

bool waitForReconnectOffer() {
    // Polls for the offer with QTest's default timeout.
    if (!QTest::qWaitFor([] { return shownReconnectOffer() != nullptr; })) return false;
    // A platform that activates every window shown does so a moment later.
    QTest::qWait(50);
    // Succeeds once the active window is not the offer, including when no window is active.
    return QTest::qWaitFor([] { return QApplication::activeWindow() != shownReconnectOffer(); });
}
