// The one place that turns a failed request into a message.
#include "client/shell/modules/request_guard.h"
#include "client/shell/modules/request_wait_box.h"
#include "client/shell/session/request_wait.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/server_session.h"
#include "client/shell/session/session_requests.h"
#include "tests/server_support/test_server.h"
#include "tests/client_support/scripted_peer.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The texts of the labels of the next modal window, which is then closed.
QString nextMessage(const std::function<void()> &open) {
    QString text;
    ModalScript script({[&](QWidget *modal) {
                            for (QLabel *label : modal->findChildren<QLabel *>()) text += label->text();
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    open();
    EXPECT_TRUE(script.ran());
    return text;
}

TEST(RequestGuard, LostConnectionAndUnsendableTextBecomeMessages) {
    testApplication();
    QString shown = nextMessage([] { EXPECT_FALSE(runRequests(nullptr, [] { throw ConnectionLost("gone"); })); });
    EXPECT_TRUE(shown.contains("無法連線, 請從新連線.")) << shown.toStdString();

    shown = nextMessage([] { EXPECT_FALSE(runRequests(nullptr, [] { throw UnsendableText("名稱"); })); });
    EXPECT_TRUE(shown.contains("名稱")) << shown.toStdString();

    bool ran = false;
    EXPECT_TRUE(runRequests(nullptr, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

// A reply that never completes: after the injected wait the wait box opens
// over the windows, and its 取消 ends the request as a lost connection.
TEST(RequestGuard, TheWaitBoxCancelsARequestThatWaitsTooLong) {
    testApplication();
    useRequestWaitBox();
    RequestWaitSettings quick = requestWait();
    quick.boxAfter = std::chrono::milliseconds(100);
    setRequestWait(quick);
    ScriptedPeer peer;
    peer.answerRawAndStay({100, 0, 0, 0, 1, 2, 3});
    WWWconnection connection;  // the transfer time-out stays at 180 seconds
    std::string error;
    ASSERT_TRUE(connection.connectToServer(peer.address(), {1, Timeout(0)}, error)) << error;

    QString boxText;
    bool modal = false;
    ModalScript cancel({[&](QWidget *box) {
        modal = box->windowModality() == Qt::ApplicationModal;
        for (QLabel *label : box->findChildren<QLabel *>()) boxText += label->text();
        for (QPushButton *button : box->findChildren<QPushButton *>())
            if (button->text() == "取消") button->click();
    }});
    const QString shown = nextMessage([&] {
        EXPECT_FALSE(runRequests(nullptr, [&] { getBranch(connection, 5); }));
    });
    setRequestWait({});
    EXPECT_TRUE(cancel.ran());
    EXPECT_TRUE(modal) << "no window takes input while the request waits";
    EXPECT_EQ(boxText, requestWaitText());
    EXPECT_TRUE(shown.contains("無法連線, 請從新連線.")) << shown.toStdString();
    EXPECT_FALSE(connection.isConnected());
}

// A seventh client (here: a second one where the server serves one at a
// time) waits for its login in the wait box, which after a while says that
// the server may be full and that 取消 ends the wait; 取消 does.
TEST(RequestGuard, ALoginTheServerKeepsWaitingIsExplainedInTheWaitBox) {
    testApplication();
    TestServerOptions options;
    options.maxClient = 1;
    TestServer server(options);
    const auto served = server.login();  // the only session the server serves

    useRequestWaitBox();
    RequestWaitSettings quick = requestWait();
    quick.boxAfter = std::chrono::milliseconds(50);
    quick.loginNoteAfter = std::chrono::milliseconds(200);
    setRequestWait(quick);
    QStringList texts;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->objectName() != "requestWaitBox") return;
        QString text;
        for (QLabel *label : box->findChildren<QLabel *>()) text += label->text();
        if (texts.isEmpty() || texts.back() != text) texts << text;
        if (text != loginWaitText()) return;
        for (QPushButton *button : box->findChildren<QPushButton *>())
            if (button->text() == "取消") button->click();
    });
    watch.start();
    ServerSession session({1, Timeout(0)});
    session.connection().transferTimeout = std::chrono::seconds(20);
    const LoginResult result = session.login(server.address(), {"ADMIN", server.adminPassword(), 0});
    setRequestWait({});
    EXPECT_EQ(result.status, LoginStatus::cannotConnect);
    EXPECT_EQ(texts, QStringList({requestWaitText(), loginWaitText()}));
    EXPECT_TRUE(loginWaitText().contains("6 個"));
    EXPECT_FALSE(session.isConnected());
}

}  // namespace
