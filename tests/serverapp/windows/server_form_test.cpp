// The server window: first run, refusal of a second server on the same
// database, the login list from worker threads, the midnight tick.
#include "common/db/db_exception.h"
#include "common/records/record_access.h"
#include "common/records/zelbo_cursor.h"
#include "common/protocol/tcp_socket.h"
#include "server/core/server_globals.h"
#include "server/session/password_hash.h"
#include "server/session/server_events.h"
#include "tests/fault_vfs/fault_injection_vfs.h"
#include "tests/serverapp/support/admin_client.h"
#include "tests/serverapp/windows/server_window_fixture.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <thread>

// On an empty working folder, the first show must seed the administrator, the server settings and
// the label sheet, start listening and arm the backup timer. A real socket login must then show up
// in the grid.
TEST_F(ServerWindowTest, FirstRunCreatesTheRecordsAndListens)
{
    // The title is checked before startForm, so it is set when the window is built, not when it is
    // first shown.
    EXPECT_EQ(form->windowTitle(), "倉存管理系統 (V.11)");
    startForm();

    withDatabase([](zelboDatabase &database) {
        zelboCursor<Employee> admins(database);
        ASSERT_EQ(admins.selectWhere("id = ?", {std::string("ADMIN")}), 1);
        EXPECT_EQ(admins->name, "Adminstrator");
        // The stored value differs from the plain password yet verifies against it, so the record
        // holds a hash.
        EXPECT_NE(admins->password, "KTRVO");
        EXPECT_TRUE(verifyPassword(admins->password, "KTRVO"));
        EXPECT_EQ(admins->permission, 0x1FFFF);
        EXPECT_EQ(admins->deletePermission, 0x1FFFF);

        ServerSetup setup;
        ASSERT_TRUE(loadSingle(database, setup));
        // The fields in order are port 8001, automatic start, 25 list rows per page, and the 6
        // that matches the six-client log line checked below.
        EXPECT_EQ(setup, (ServerSetup{8001, true, 25, 6}));

        BarcodeSetup labels;
        ASSERT_TRUE(loadSingle(database, labels));
        BarcodeSetup expected = defaultBarcodeSetup();
        // The database assigns the oid, so it is copied before the rest is compared with the
        // defaults.
        expected.oid = labels.oid;
        EXPECT_EQ(labels, expected);
    });
    EXPECT_TRUE(form->host().started());
    EXPECT_TRUE(form->backupTimer->isActive());

    auto admin = loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO");
    ASSERT_TRUE(admin);
    // The grid fills in asynchronously, so the test pumps events until the login's row appears.
    ASSERT_TRUE(waitUntil([&] { return form->grid->rowCount() == 1; }));
    EXPECT_EQ(form->grid->item(0, 2)->text(), "Adminstrator");
    // Column 3 holds the peer address, which is loopback because the client connects to 127.0.0.1.
    EXPECT_EQ(form->grid->item(0, 3)->text(), "127.0.0.1");
    EXPECT_EQ(form->totalLogin->text(), "總登入: 1");

    ASSERT_TRUE(waitUntil([&] { return logText().contains("伺服器已開啟"); }));
    EXPECT_TRUE(logText().contains("最多支援 6 個客戶端同一時間連線."));
    EXPECT_TRUE(logText().contains("你可以按 [伺服器設定] 鈕設定伺服器."));
    // The first start's backup check finds today's date and writes nothing.
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".qbk") << entry.path();
}

// A second window on the same database file must show the refusal text, leave its database closed
// and not listen. The first window keeps serving.
TEST_F(ServerWindowTest, ASecondServerOnTheSameDatabaseIsRefused)
{
    startForm();
    ASSERT_TRUE(form->host().started());

    zelboDatabase sameFile;
    TServerForm second(sameFile, testOptions());
    QString shown;
    // The first step records the message box's text and the second presses F4 on it.
    ModalScript answer({[&](QWidget *box) { shown = messageOf(box); }, ModalScript::pressKey(Qt::Key_F4)});
    second.FormShow();
    EXPECT_TRUE(answer.ran());
    EXPECT_EQ(shown, "資料庫不能同時開啟.");
    EXPECT_TRUE(second.startupFailed());
    EXPECT_FALSE(sameFile.isOpen());
    EXPECT_FALSE(second.host().started());

    // The first server goes on serving.
    EXPECT_TRUE(loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO"));
}

// Registry changes made on another thread must reach the grid and the count label, leaving only
// the surviving row.
TEST_F(ServerWindowTest, LoginChangesFromWorkerThreadsShowInTheGridAndCount)
{
    startForm();
    // Two distinct addresses identify the two sessions for add and remove.
    const int keys[2] = {};
    std::thread worker([&] {
        serverLogins().add(&keys[0], {7, "2026/06/15 09:00:00", "陳大文", "10.0.0.7"});
        serverLogins().add(&keys[1], {8, "2026/06/15 09:01:00", "李小明", "10.0.0.8"});
        serverLogins().remove(&keys[0]);
    });
    worker.join();
    // Adding oids 7 and 8 and then removing 7 leaves one row, the one for oid 8.
    ASSERT_TRUE(waitUntil([&] { return form->totalLogin->text() == "總登入: 1"; }));
    ASSERT_EQ(form->grid->rowCount(), 1);
    EXPECT_EQ(form->grid->item(0, 0)->text(), "8");
    EXPECT_EQ(form->grid->item(0, 1)->text(), "2026/06/15 09:01:00");
    EXPECT_EQ(form->grid->item(0, 2)->text(), "李小明");
    EXPECT_EQ(form->grid->item(0, 3)->text(), "10.0.0.8");
    // A removal on the GUI thread also reaches the window and brings the count to zero.
    serverLogins().remove(&keys[1]);
    ASSERT_TRUE(waitUntil([&] { return form->totalLogin->text() == "總登入: 0"; }));
    EXPECT_EQ(form->grid->rowCount(), 0);
}

// The two messages sit on either side of the purge age. The one 6 days and 23 hours old stays, and
// the one 7 days and one minute old is deleted.
TEST_F(ServerWindowTest, MidnightTickPurgesOldMessagesAndRearmsFromTheCalendar)
{
    startForm();
    const dbDateTime now = currentDateTime();
    withDatabase([&](zelboDatabase &database) {
        // In seconds these ages are 6*86400+23*3600 = 601200 and 7*86400+60 = 604860.
        for (const dbDateTime age : {6 * 86400 + 23 * 3600, 7 * 86400 + 60}) {
            EmpMsg message;
            message.transDate = now - age;
            // Each message stores its own age as text, so the survivor can be identified
            // afterwards.
            message.message = std::to_string(age);
            insertRecord(database, message);
        }
    });
    // Calls the timer slot directly instead of waiting for midnight.
    form->backupTimerTimer();
    withDatabase([](zelboDatabase &database) {
        zelboCursor<EmpMsg> messages(database);
        ASSERT_EQ(messages.selectAll(), 1);
        EXPECT_EQ(messages->message, std::to_string(6 * 86400 + 23 * 3600));
    });
    EXPECT_TRUE(form->backupTimer->isActive());
    // The rearmed interval must not exceed 25*3600*1000+1000 = 90001000 ms.
    EXPECT_LE(form->backupTimer->interval(), 25 * 3600 * 1000 + 1000);
}

// An exit request that arrives while the database dialog is open must close the dialog without its
// checks and without any message. The window then hides and the database closes.
TEST_F(ServerWindowTest, ATerminationRequestLeavesAnOpenDialogUncheckedAndCloses)
{
    startForm();
    ModalScript dialog({[](QWidget *window) {
                            // A setting whose check would keep the dialog open.
                            window->findChild<QCheckBox *>("backupPath")->setChecked(true);
                        },
                        [&](QWidget *) { form->requestExit(); }});
    // This watcher presses F4 on any box that appears within 2000 ms, and it must never run.
    ModalScript messageAppeared({ModalScript::pressKey(Qt::Key_F4)}, 2000);
    form->databaseActionExecute();
    EXPECT_TRUE(dialog.ran());
    EXPECT_FALSE(dialog.leftOpen());
    // Closing finishes through queued events, so the test waits until the shared database is
    // closed.
    ASSERT_TRUE(waitUntil([] { return !serverDatabase.isOpen(); }));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(messageAppeared.ran());
}

// A port already in use leaves the server stopped and writes a log line. The settings dialog still
// offers Start.
TEST_F(ServerWindowTest, APortInUseIsReportedAndTheServerCanStillBeStarted)
{
    std::string error;
    // Binding port 0 gets an ephemeral port, and this socket keeps it occupied for the whole test.
    const auto occupied = ListeningSocket::open("127.0.0.1:0", 5, error);
    ASSERT_TRUE(occupied) << error;
    ServerWindowOptions options = testOptions();
    options.host.portOverride = occupied->port();
    // The fixture's window is replaced with one built to use the occupied port.
    form = std::make_unique<TServerForm>(serverDatabase, options);
    startForm();

    EXPECT_FALSE(form->host().started());
    ASSERT_TRUE(waitUntil([&] { return logText().contains("伺服器無法開啟 Port"); }));
    EXPECT_FALSE(logText().contains("伺服器已開啟"));
    bool startOffered = false;
    // Records whether Start is enabled, then presses Escape to leave the dialog.
    ModalScript settings({[&](QWidget *dialog) {
                              startOffered = dialog->findChild<QAction *>("startAction")->isEnabled();
                          },
                          ModalScript::pressKey(Qt::Key_Escape)});
    form->serverActionExecute();
    EXPECT_TRUE(startOffered);
}

// Write failures under the database must produce exactly one log line and stop logins.
TEST_F(ServerWindowTest, AFailingDiskIsReportedInTheWindowOnce)
{
    FaultInjectionVfs disk;  // under the database the window opens
    startForm();
    ASSERT_TRUE(form->host().started());
    // Only one write is made to fail, yet all three inserts below throw, so the database stays
    // failed after that first failure.
    disk.failNextWrite("-wal");
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_THROW(withDatabase([](zelboDatabase &database) {
                         Supplier supplier;
                         insertRecord(database, supplier);
                     }),
                     dbException);
    ASSERT_TRUE(waitUntil([&] { return logText().contains(diskFailedMessage); }));
    // Three failed transactions still give a single report.
    EXPECT_EQ(logText().count(diskFailedMessage), 1);
    // Once the disk has failed, a login over the socket does not succeed.
    EXPECT_FALSE(loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO"));
    form->close();
    // The window and the database are both closed before the injected disk discards its unsynced
    // writes.
    form.reset();
    serverDatabase.close();
    disk.dropUnsyncedWrites();
}
