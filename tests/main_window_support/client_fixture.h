#pragma once
// What the main window tests share: a working folder of the client's own,
// options that connect at once, and steps for the modal windows.
#include "client/shell/main/main_form.h"
#include "tests/support/modal_script.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ClientFolder {
public:
    ClientFolder();
    ~ClientFolder();
    ClientFolder(const ClientFolder &) = delete;
    ClientFolder &operator=(const ClientFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }
    std::filesystem::path file(const std::string &name) const { return folder / name; }
    void write(const std::string &name, const std::string &text) const;
    std::string read(const std::string &name) const;
    // clientLogin.cfg pointing at "127.0.0.1:<port>" of the address.
    void pointAt(const std::string &address) const;

    // Options for a main window working here: one connection attempt, a
    // machine id of the folder's own, a poll that never fires by itself.
    MainFormOptions options() const;

private:
    std::filesystem::path folder;
};

// The labels of the modal window, joined (a message box's text).
ModalScript::Step readText(QString &text);
// Types into the window's child edit with that name, replacing its text.
ModalScript::Step setEdit(const QString &name, const QString &text);
ModalScript::Step readEdit(const QString &name, QString &text);

// Shows the main window and waits until its login loop is over.
void runLogin(TMainForm &form);

// Runs `open`, which shows a modal window, and the steps on that window
// while it is open (a step may drive the windows it opens in turn). True when
// the window came and the steps closed it.
bool driveNextWindow(const std::function<void()> &open, std::vector<ModalScript::Step> steps);
// A key pressed on the widget's window, and a click on a child of that name.
void pressKeyOn(QWidget *widget, Qt::Key key);
// A step: the key pressed in the window.
ModalScript::Step pressKey(Qt::Key key);
void clickOn(QWidget *window, const QString &name);

// The offer to reconnect while it stands (it is no modal window), else null.
ReconnectOfferBox *shownReconnectOffer();
// Waits until the offer stands and the keyboard is back with the window
// that had it; false when the offer never came.
bool waitForReconnectOffer();

// The computer identity of the folder's machine id ("9abcdef0..." gives
// 0x9abcdef0 negated).
constexpr std::int32_t testComputerId = 0x6543210F;
