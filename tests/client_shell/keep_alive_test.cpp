// The message poll keeps the session inside the server's idle limit, also
// while the new-message notice it showed is open.
#include "client/shell/main/main_form.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "server/app/logic/server_handlers.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/server_support/test_server.h"
#include "tests/support/test_application.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The server drops a session idle this long; the poll asks far more often.
constexpr auto idleLimit = std::chrono::milliseconds(1500);
constexpr int pollInterval = 100;

TestServerOptions shortIdleServer() {
    TestServerOptions options;
    options.areas = {registerServerHandlers};
    options.idleTimeout = idleLimit;
    return options;
}

TEST(KeepAlive, TheSessionOutlivesTheIdleLimitWhileTheNewMessageNoticeIsOpen) {
    testApplication();
    clientState() = ClientState{};
    TestServer server(shortIdleServer());
    EmpMsg message;
    message.transDate = currentDateTime();
    message.from = server.adminOid();
    message.to = server.adminOid();
    message.message = "盤點";
    server.storeRecord(message);

    ClientFolder folder;
    folder.pointAt(server.address());
    MainFormOptions options = folder.options();
    options.pollInterval = pollInterval;
    TMainForm form(options);
    ModalScript login({setEdit("id", "ADMIN"), setEdit("password", QString::fromStdString(server.adminPassword())),
                       ModalScript::pressKey(Qt::Key_F2)},
                      20000);
    runLogin(form);
    ASSERT_TRUE(form.isVisible());

    QString notice;
    // The employee leaves the notice open three idle limits long.
    ModalScript open({readText(notice), [](QWidget *) { QTest::qWait(3 * int(idleLimit.count())); },
                      ModalScript::pressKey(Qt::Key_Escape)},
                     20000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.ran(); }, 20000));
    EXPECT_EQ(notice, "你有 1 個新信息.");
    form.Timer1->stop();
    EXPECT_TRUE(form.connection().isConnected());
    EXPECT_NO_THROW(newMessageCount(form.connection(), server.adminOid())) << "the session is still logged in";
    form.close();
}

}  // namespace
