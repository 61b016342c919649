#include "client/shell/password/password_form.h"
#include "tests/client_lists/list_window_fixture.h"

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

}  // namespace
