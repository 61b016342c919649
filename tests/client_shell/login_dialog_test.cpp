// The login dialog and the server address dialog: clientLogin.cfg, the
// first-start defaults, the checks before a login and the computer identity.
#include "client/shell/main/client_setup_form.h"
#include "client/shell/main/employee_login_form.h"
#include "common/records/login_limits.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/support/test_application.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The third field is the password the first-start test expects in the password box, and the
// machine-id file inside the folder is where the computer identity is kept. Each test gets its own
// folder, so no settings carry over between tests.
LoginSettings settingsOf(const ClientFolder &folder) {
    return {folder.path(), folder.file("machine-id"), "FIRSTPW", std::nullopt};
}

TEST(LoginDialog, FirstStartOffersTheFirstAdministrator) {
    testApplication();
    ClientFolder folder;
    TEmployeeLoginForm dialog(nullptr, settingsOf(folder));
    EXPECT_EQ(dialog.id->text(), "ADMIN");
    EXPECT_EQ(dialog.password->text(), "FIRSTPW");
    EXPECT_EQ(dialog.serverIp, "127.0.0.1");
    EXPECT_EQ(dialog.serverPort, 8001);
    EXPECT_EQ(dialog.computerId, testComputerId);
    // No longer than a Login may carry before it has logged in.
    EXPECT_EQ(dialog.id->maxLength(), maxEmployeeIdLength);
    EXPECT_EQ(dialog.password->maxLength(), maxPasswordLength);

    // The setup form is built from the same settings, so its hdsn box must show the same number
    // the login dialog will send as computerId.
    TClientSetupForm setup(nullptr, settingsOf(folder));
    EXPECT_EQ(setup.hdsn->text(), QString::number(testComputerId)) << "the identity shown is the one sent";
}

TEST(LoginDialog, ReadsTheServerAddressFile) {
    testApplication();
    struct Case {
        const char *what;
        std::string file;
        QString ip;
        int port;
        bool badPort;
    };
    const std::string longName(120, 'x');
    const std::vector<Case> cases = {
        {"plain", "10.1.2.3\n\n9100\n", "10.1.2.3", 9100, false},
        {"CRLF line ends", "10.1.2.3\r\n\r\n9100\r\n", "10.1.2.3", 9100, false},
        {"port no number", "10.1.2.3\n\nabc\n", "10.1.2.3", 8001, true},
        {"port out of range", "10.1.2.3\n\n70000\n", "10.1.2.3", 8001, true},
        {"port missing", "10.1.2.3\n", "10.1.2.3", 8001, true},
        {"domain wins over line 1", "10.1.2.3\nlocalhost\n9100\n", "127.0.0.1", 9100, false},
        {"unknown domain keeps line 1", "10.1.2.3\nno-such-host.invalid\n9100\n", "10.1.2.3", 9100, false},
        {"long lines are read whole", "10.1.2.3\n" + longName + "\n9100\n", "10.1.2.3", 9100, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case keeps one case's clientLogin.cfg from being read by the next.
        ClientFolder folder;
        folder.write("clientLogin.cfg", c.file);
        TEmployeeLoginForm dialog(nullptr, settingsOf(folder));
        EXPECT_EQ(dialog.serverIp, c.ip);
        EXPECT_EQ(dialog.serverPort, c.port);
        EXPECT_EQ(dialog.badPortInFile, c.badPort);
        EXPECT_TRUE(dialog.id->text().isEmpty()) << "only the first start offers a login";
    }
}

// The checks run in order: an empty id is refused first. An id padded with spaces passes the id
// check and is only stopped by the empty password. Once both are filled, the dialog accepts and
// rewrites the file from serverIp and serverPort, with an empty domain line.
TEST(LoginDialog, ChecksTheBoxesAndWritesTheFileWhole) {
    testApplication();
    ClientFolder folder;
    folder.write("clientLogin.cfg", "10.1.2.3\n\n9100\n");
    TEmployeeLoginForm dialog(nullptr, settingsOf(folder));

    QString shown;
    {
        // The script must exist before the call that opens the modal message. The braces end it,
        // so the next script handles only the next message.
        ModalScript script({readText(shown), ModalScript::pressKey(Qt::Key_Escape)});
        dialog.loginActionExecute();
        EXPECT_EQ(shown, "請輸入編號.");
    }
    QTest::keyClicks(dialog.id, "clerk");
    EXPECT_EQ(dialog.id->text(), "CLERK") << "ids are typed in capitals";
    dialog.id->setText(" CLERK ");
    {
        ModalScript script({readText(shown), ModalScript::pressKey(Qt::Key_Escape)});
        dialog.loginActionExecute();
        EXPECT_EQ(shown, "請輸入密碼.");
    }
    dialog.password->setText("PW");
    dialog.serverIp = "192.168.0.9";
    dialog.serverPort = 8123;
    dialog.loginActionExecute();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(folder.read("clientLogin.cfg"), "192.168.0.9\n\n8123\n");
    // The file is written by way of clientLogin.cfg.tmp, and no copy of that temporary file may be
    // left once the login is accepted.
    EXPECT_FALSE(std::filesystem::exists(folder.file("clientLogin.cfg.tmp")));
}

TEST(LoginDialog, ServerAddressDialog) {
    testApplication();
    ClientFolder folder;
    folder.write("clientLogin.cfg", "10.1.2.3\n\n9100\n");
    TEmployeeLoginForm dialog(nullptr, settingsOf(folder));

    // A bad port is replaced by 8001 with a message; the dialog stays open.
    QString shown, portAfter;
    // setup drives the address dialog. Its first F2, with port 99999, opens a message box that the
    // message script closes. The setup script then reads the port box back and sets a new IP, and
    // its second F2 closes the dialog.
    ModalScript setup({setEdit("port", "99999"), ModalScript::pressKey(Qt::Key_F2), readEdit("port", portAfter),
                       setEdit("ip", "10.9.9.9"), ModalScript::pressKey(Qt::Key_F2)},
                      10000);
    ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)}, 10000);
    dialog.serverButtonClick();
    EXPECT_TRUE(shown.contains("8001")) << shown.toStdString();
    EXPECT_EQ(portAfter, "8001");
    EXPECT_EQ(dialog.serverIp, "10.9.9.9");
    EXPECT_EQ(dialog.serverPort, 8001);

    // A domain that resolves replaces the address even when cancelled.
    dialog.domainName = "localhost";
    ModalScript cancel({ModalScript::pressKey(Qt::Key_Escape)});
    dialog.serverButtonClick();
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(dialog.serverIp, "127.0.0.1");
}

}  // namespace
