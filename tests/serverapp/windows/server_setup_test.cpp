// The settings action of the server window and its dialog.
#include "common/protocol/tcp_socket.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/core/server_globals.h"
#include "server/session/company_name.h"
#include "tests/serverapp/support/admin_client.h"
#include "tests/serverapp/windows/server_window_fixture.h"
#include "tests/support/modal_script.h"

#include <QAction>
#include <QLineEdit>
#include <vector>

namespace {

// Builds a script step that types text into the dialog's QLineEdit with the given object name.
ModalScript::Step setField(const char *name, const QString &text)
{
    return [name, text](QWidget *dialog) { dialog->findChild<QLineEdit *>(name)->setText(text); };
}

// Builds a step that copies the box's message into the caller's string, so that string must
// outlive the script.
ModalScript::Step remember(QString &shown)
{
    return [&shown](QWidget *box) { shown = messageOf(box); };
}

// The rows of the first page of the supplier list.
int supplierPageRows(WWWconnection &client)
{
    // The request body is the table name, an empty text and a 0, sent as a List request.
    putText(client, "Supplier");
    putText(client, "");
    putInt32(client, 0);
    // A send or receive failure returns -1, which cannot be mistaken for an empty page.
    if (!sendRequest(client, List) || !receivePacket(client))
        return -1;
    getInt32(client); // total
    int rows = 0;
    // Each row starts with a non-empty text followed by four more texts, and an empty text ends
    // the page.
    while (!getText(client).empty()) {
        for (int field = 0; field < 4; ++field)
            getText(client);
        ++rows;
    }
    return rows;
}

// Reads the stored settings in its own exclusive transaction, straight from the database rather
// than through the window.
ServerSetup storedSetup()
{
    ServerSetup setup;
    serverDatabase.beginExclusive();
    loadSingle(serverDatabase, setup);
    serverDatabase.commit();
    return setup;
}

} // namespace

// With 30 suppliers a page holds the default 25 rows. After maxCount is saved as 10, the next List
// on the same connection returns 10.
TEST_F(ServerWindowTest, ANewPageSizeAppliesToTheNextList)
{
    startForm();
    withDatabase([](zelboDatabase &database) {
        for (int i = 0; i < 30; ++i) {
            Supplier supplier;
            supplier.id = "S" + std::to_string(100 + i);
            supplier.name = "供應商" + std::to_string(i);
            insertRecord(database, supplier);
        }
    });
    auto admin = loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO");
    ASSERT_TRUE(admin);
    EXPECT_EQ(supplierPageRows(*admin), 25);

    // F2 accepts the dialog with both edited fields.
    ModalScript edit({setField("maxCount", "10"), setField("companyName", "倉存有限公司"),
                      ModalScript::pressKey(Qt::Key_F2)});
    form->serverActionExecute();
    ASSERT_TRUE(edit.ran());

    EXPECT_EQ(supplierPageRows(*admin), 10);
    EXPECT_EQ(storedSetup().maxCount, 10);
    withDatabase([](zelboDatabase &database) { EXPECT_EQ(companyName(database), "倉存有限公司"); });
}

// Saving a new port stores it and shows a restart notice, but the running listener keeps its
// current port and still accepts logins.
TEST_F(ServerWindowTest, APortChangeWhileListeningTakesEffectOnlyAfterARestart)
{
    startForm();
    const std::uint16_t listening = form->host().listeningPort();

    QString notice;
    ModalScript edit({setField("port", "9000"), ModalScript::pressKey(Qt::Key_F2)});
    // A second script answers the notice box that follows the dialog.
    ModalScript answer({remember(notice), ModalScript::pressKey(Qt::Key_F4)});
    form->serverActionExecute();
    EXPECT_TRUE(answer.ran());
    EXPECT_EQ(notice, "更改 Port 值後, 需要重新執行系統, 才會生效.");
    EXPECT_EQ(storedSetup().port, 9000);
    EXPECT_EQ(form->host().listeningPort(), listening);
    EXPECT_TRUE(loginToServer(listening, "ADMIN", "KTRVO"));
}

// Each bad value must bring up a message when F2 is pressed, Escape must then close the dialog,
// and the stored settings must stay at the defaults.
TEST_F(ServerWindowTest, BadSettingsAreRefusedInTheDialogAndNothingIsStored)
{
    startForm();
    struct Case {
        const char *field;
        const char *text;
    };
    // 0 and 65536 fall outside the 1..65535 port range, 80a is not a number, and a page size of 0
    // is refused.
    const Case cases[] = {{"port", "0"}, {"port", "65536"}, {"port", "80a"}, {"maxCount", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        QString problem;
        ModalScript edit({setField(c.field, c.text), ModalScript::pressKey(Qt::Key_F2),
                          ModalScript::pressKey(Qt::Key_Escape)});
        ModalScript answer({remember(problem), ModalScript::pressKey(Qt::Key_F4)});
        form->serverActionExecute();
        EXPECT_TRUE(answer.ran());
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(edit.leftOpen());
        // Checked after each case, so no single bad value reached the database.
        EXPECT_EQ(storedSetup(), (ServerSetup{8001, true, 25, 6}));
    }
}

// With automatic start off, the restarted window waits and points to the settings button. F5 in
// the dialog starts the server, and afterwards Start is disabled.
TEST_F(ServerWindowTest, WithoutAutomaticStartTheServerWaitsForTheStartButton)
{
    // A database whose settings say: do not start by yourself.
    startForm();
    withDatabase([](zelboDatabase &database) { saveSingle(database, ServerSetup{8001, false, 25, 6}); });
    // Closing and rebuilding the window makes it read the changed settings on its next show.
    form->close();
    form = std::make_unique<TServerForm>(serverDatabase, testOptions());
    startForm();
    EXPECT_FALSE(form->host().started());
    ASSERT_TRUE(waitUntil([&] { return logText().contains("你可以按 [伺服器設定] 鈕設定和開始伺服器."); }));

    bool startEnabled = false;
    ModalScript start({[&](QWidget *dialog) { startEnabled = dialog->findChild<QAction *>("startAction")->isEnabled(); },
                       ModalScript::pressKey(Qt::Key_F5)});
    form->serverActionExecute();
    EXPECT_TRUE(startEnabled);
    ASSERT_TRUE(form->host().started());
    EXPECT_TRUE(loginToServer(form->host().listeningPort(), "ADMIN", "KTRVO"));

    // Once it runs, the dialog offers no second start.
    ModalScript again({[&](QWidget *dialog) { startEnabled = dialog->findChild<QAction *>("startAction")->isEnabled(); },
                       ModalScript::pressKey(Qt::Key_F5), ModalScript::pressKey(Qt::Key_Escape)});
    form->serverActionExecute();
    EXPECT_FALSE(startEnabled);
    EXPECT_FALSE(again.leftOpen());
}

namespace {

// A port nothing listens on at the moment.
int freePort()
{
    // Binds port 0 to learn a free ephemeral port. The probe is released on return, so the port is
    // free but not reserved, and 0 means the bind failed.
    std::string error;
    const auto probe = ListeningSocket::open("127.0.0.1:0", 1, error);
    return probe ? probe->port() : 0;
}

} // namespace

// Start listens on the port given for this run unless a new port is typed. Only a typed port is
// stored, and neither case shows the restart notice.
TEST_F(ServerWindowTest, TheStartButtonUsesThisRunsPortUnlessTheOperatorChangesIt)
{
    struct Case {
        const char *name;
        bool typeNewPort;
    };
    for (const Case &c : {Case{"port left as stored", false}, Case{"new port typed", true}}) {
        SCOPED_TRACE(c.name);
        // A server started with a port of its own for this run, set not to start by itself.
        const int thisRun = freePort(), typed = freePort();
        ASSERT_NE(thisRun, 0);
        ASSERT_NE(typed, 0);
        startForm();
        // Automatic start is turned off so the rebuilt window waits for the Start button.
        withDatabase([](zelboDatabase &database) { saveSingle(database, ServerSetup{8001, false, 25, 6}); });
        form->close();
        ServerWindowOptions options = testOptions();
        options.host.portOverride = thisRun;
        form = std::make_unique<TServerForm>(serverDatabase, options);
        startForm();
        ASSERT_FALSE(form->host().started());

        std::vector<ModalScript::Step> steps;
        if (c.typeNewPort)
            steps.push_back(setField("port", QString::number(typed)));
        steps.push_back(ModalScript::pressKey(Qt::Key_F5));
        ModalScript start(steps);
        // A 500 ms watcher for a restart notice, which must not run.
        ModalScript noNotice({ModalScript::pressKey(Qt::Key_F4)}, 500);
        form->serverActionExecute();
        EXPECT_TRUE(start.ran());
        EXPECT_FALSE(noNotice.ran());
        ASSERT_TRUE(form->host().started());
        EXPECT_EQ(form->host().listeningPort(), c.typeNewPort ? typed : thisRun);
        // Without typing, the stored port stays 8001 even though the server listens on thisRun.
        EXPECT_EQ(storedSetup().port, c.typeNewPort ? typed : 8001);

        form->close();
        // Rebuilds the window with the default options, so the next case and TearDown begin with a
        // window that has not been shown.
        form = std::make_unique<TServerForm>(serverDatabase, testOptions());
    }
}
