#include "client/shell/password/password_form.h"
#include "client/shell/state/client_state.h"
#include "tests/client_lists/list_window_fixture.h"
#include "tests/document_support/relayed_session.h"

namespace {

using PasswordChange = ListWindowTest;

TEST_F(PasswordChange, TheServerChecksTheOldPasswordAndTheNewOneLogsIn) {
    QString differ, changed, refused;
    // Typed in lower case, the old password reads as the upper-case KTRVO.
    ModalScript first({setText("oldPassword", "ktrvo"), setText("newPassword", "ABC"), setText("verifyPassword", "ABD"),
                       ModalScript::click("okButton"), setText("verifyPassword", "abc"), ModalScript::click("okButton")});
    ModalScript differMessage({readMessage(differ)});
    ModalScript changedMessage({readMessage(changed)});
    EXPECT_EQ(changePassword(nullptr, *connection), std::optional<std::string>("ABC"));
    EXPECT_EQ(differ, "兩個新密碼不相同.");
    EXPECT_EQ(changed, "密碼已成功更改.");

    // A wrong old password is said, and the dialog stays to retype it.
    QString kept;
    ModalScript wrongOld({setText("oldPassword", "KTRVO"), setText("newPassword", "NEW1"),
                          setText("verifyPassword", "NEW1"), ModalScript::click("okButton")});
    ModalScript refusedMessage({readMessage(refused)});
    ModalScript retype({readText("newPassword", kept), setText("oldPassword", "ABC"), ModalScript::click("okButton")});
    ModalScript changedAgain({readMessage(changed)});
    EXPECT_EQ(changePassword(nullptr, *connection), std::optional<std::string>("NEW1"));
    EXPECT_EQ(refused, "舊密碼錯誤.");
    EXPECT_EQ(kept, "NEW1");
    EXPECT_EQ(changed, "密碼已成功更改.");

    EXPECT_NO_THROW(server->login("ADMIN", "NEW1"));
    EXPECT_THROW(server->login("ADMIN", "ABC"), std::runtime_error);
}

TEST_F(PasswordChange, ABlankNewPasswordChangesNothingWithoutAMessage) {
    ModalScript blank({setText("oldPassword", "X"), ModalScript::click("okButton")});
    ModalScript none({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    EXPECT_EQ(changePassword(nullptr, *connection), std::nullopt);
    EXPECT_FALSE(none.ran());
}

// A change whose reply was lost after the server stored it, or whose request
// never arrived: asked about by its mark (logged in again with the new
// password when the old one is refused), the employee is told exactly which.
TEST_F(PasswordChange, AChangeCutOffIsSettledByItsMark) {
    RelayedSession relayed(*server);
    clientState().loginPassword = [&](const std::string &password) { relayed.session.passwordChanged(password); };
    const struct {
        CuttingProxy::Cut cut;
        QString told;
        std::optional<std::string> result;
        std::string holds;  // the password the server holds afterwards
    } cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 密碼沒有更改, 請再更改.", std::nullopt, "KTRVO"},
        {CuttingProxy::Cut::afterCommit, "連線中斷前密碼已經更改.", "NEW2", "NEW2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        QString lost, told;
        ModalScript typed({setText("oldPassword", "KTRVO"), setText("newPassword", "NEW2"),
                           setText("verifyPassword", "NEW2"), run([&] { relayed.relay.cutNext(c.cut); }),
                           ModalScript::click("okButton")});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        std::unique_ptr<ModalScript> shownAgain;
        if (!c.result) shownAgain = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{ModalScript::click("NoButton")});
        EXPECT_EQ(changePassword(nullptr, relayed.connection()), c.result);
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, c.told);
        EXPECT_NO_THROW(server->login("ADMIN", c.holds));
    }
    clientState().loginPassword = nullptr;
}

}  // namespace
