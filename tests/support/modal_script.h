#pragma once
// Drives a modal window from a test: the steps run on the next modal window
// that opens after the script is made, while its exec() is waiting.
//
//     ModalScript script({ModalScript::typeText("abc"), ModalScript::pressKey(Qt::Key_F4)});
//     bool confirmed = inputBox("...", text, nullptr);
//     EXPECT_TRUE(script.ran());
//
// Scripts made one after another take the windows in the order they open, so
// a step that opens another modal window can be answered by the next script;
// a window closed and shown again goes to the next script too.
// A window the steps leave open is closed afterwards (leftOpen() tells), so a
// wrong step fails the test instead of hanging it. The default wait is long:
// a loaded machine may take seconds to open a window, and a script that is
// not needed costs nothing while it waits.
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

class ModalScript {
public:
    using Step = std::function<void(QWidget *modal)>;

    explicit ModalScript(std::vector<Step> steps, int waitMilliseconds = 30000);
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    bool ran() const { return hasRun; }
    bool leftOpen() const { return wasLeftOpen; }

    // A key pressed and released in the window's focused control.
    static Step pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Text typed into the window's focused control (Chinese through the input method).
    static Step typeText(const QString &text);
    // A left click on the child button (or other widget) with that object name.
    static Step click(const QString &objectName);
    // The window's close box.
    static Step closeWindow();

private:
    void poll();

    std::vector<Step> steps;
    QTimer timer;
    QWidget *modalAtStart;
    int attemptsLeft;
    bool hasRun = false;
    bool wasLeftOpen = false;
};
