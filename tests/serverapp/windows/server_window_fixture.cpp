/*
 * Gives each test a new window on the shared server database and starts it the way its first
 * showing does. Database work runs inside an exclusive transaction that is committed afterwards.
 * Asynchronous results are checked by pumping GUI events until a condition holds. TearDown closes
 * the window before the shared database, so each test starts from a closed file.
 */
#include "tests/serverapp/windows/server_window_fixture.h"

#include "server/core/server_globals.h"
#include "server/session/password_hash.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <chrono>
#include <thread>

void ServerWindowTest::SetUp()
{
    testApplication();
    // Switches password hashing to its fast mode, which the seeding and login steps in every test
    // use.
    setFastPasswordHashing(true);
    form = std::make_unique<TServerForm>(serverDatabase, testOptions());
}

void ServerWindowTest::TearDown()
{
    if (form)
        form->close();
    form.reset();
    serverDatabase.close();
}

ServerWindowOptions ServerWindowTest::testOptions()
{
    ServerWindowOptions options;
    // Port override 0 lets the system pick a free listening port, and the listener binds only to
    // loopback.
    options.host.portOverride = 0;
    options.host.listenHost = "127.0.0.1";
    return options;
}

void ServerWindowTest::startForm()
{
    form->FormShow();
    // Runs the events that FormShow queued, so startup work such as seeding and listening is done
    // before the test checks anything.
    QApplication::processEvents();
}

void ServerWindowTest::withDatabase(const std::function<void(zelboDatabase &)> &work)
{
    serverDatabase.beginExclusive();
    work(serverDatabase);
    serverDatabase.commit();
}

bool ServerWindowTest::waitUntil(const std::function<bool()> &condition)
{
    // At most 500 rounds of 10 ms, so a condition gets about five seconds before the wait gives up
    // and returns false.
    for (int round = 0; round < 500; ++round) {
        QApplication::processEvents();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

QString ServerWindowTest::logText() const { return form->log->toPlainText(); }

QString messageOf(QWidget *modal)
{
    auto *label = modal->findChild<QLabel *>("msg");
    // Returns an empty string when the box has no label named msg, so a step on an unexpected
    // window records nothing.
    return label ? label->text() : QString();
}
