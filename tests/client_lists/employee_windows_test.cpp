/*
 * Drives the employee list window through scripted dialogs. New employees get default rights and
 * no branch, and the branch combo narrows the grid. Changing the current employee's own rights
 * reaches the client state, though ADMIN still acts with every right. Rights no list shows survive
 * a save. A clerk is offered only her own rights and cannot change or remove ADMIN. Ids that read
 * as ADMIN are refused, and unticking a right counts as an unsaved change.
 */
#include "client/shell/employees/employee_form.h"
#include "client/shell/employees/employee_list_form.h"
#include "client/shell/state/client_state.h"
#include "tests/client_lists/list_window_fixture.h"

#include <QComboBox>
#include <QListWidget>

namespace {

using EmployeeWindows = ListWindowTest;

TEST_F(EmployeeWindows, ANewEmployeeHasEveryRightTheListsShowAndTheBranchFilterNarrowsTheList) {
    Branch mongKok;
    mongKok.name = "旺角";
    mongKok.id = "MK";
    const std::int32_t branchOid = store(mongKok);
    clientState().branchOids = {branchOid};
    clientState().branchNames = {"旺角"};

    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    ASSERT_EQ(list.branch->count(), 2);

    QString noCode;
    // The first F2 with no id is refused with "請輸入編號". The id "chan" is then saved and listed as
    // CHAN.
    ModalScript dialog({setText("name", "陳大文"), ModalScript::pressKey(Qt::Key_F2), setText("id", "chan"),
                        setText("password", "PW"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript ask({readMessage(noCode)});
    list.insertActionExecute();
    EXPECT_EQ(noCode, "請輸入編號");
    ASSERT_EQ(gridColumn(list, 1), (QStringList{"ADMIN", "CHAN"}));
    EXPECT_EQ(gridColumn(list, 2).last(), "所有");
    const Employee chan = stored<Employee>(list.rowOid(2));
    // The defaults set as many low bits as each list has items: 255 is bits 0 to 7, 63 is bits 0
    // to 5, and 31 is bits 0 to 4. A branch of 0 is shown as "所有".
    EXPECT_EQ(chan.permission, 255);
    EXPECT_EQ(chan.insertPermission, 63);
    EXPECT_EQ(chan.updatePermission, 31);
    EXPECT_EQ(chan.deletePermission, 63);
    EXPECT_EQ(chan.branch, 0);
    EXPECT_EQ(chan.hdsn, 0);

    Employee atBranch;
    atBranch.id = "LEE";
    atBranch.name = "李";
    atBranch.branch = branchOid;
    store(atBranch);
    // Index 1 is 旺角, so ADMIN and CHAN, whose branch is 0, drop out and only LEE is listed.
    list.branch->setCurrentIndex(1);
    EXPECT_EQ(gridColumn(list, 1), QStringList{"LEE"});
    EXPECT_EQ(gridColumn(list, 2), QStringList{"旺角"});
}

TEST_F(EmployeeWindows, ChangingOnesOwnRightsReachesTheClientStateButAdminKeepsEveryRight) {
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "陳小明";
    clerk.permission = 0x83;  // 登入系統, 入貨管理, 進階管理
    clerk.insertPermission = 0x11;
    clerk.updatePermission = 0x9;
    clerk.oid = store(clerk);
    clientState().currentEmployee = clerk;
    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    const auto uncheckCustomersAndProducts = [](QWidget *modal) {
        auto *inserts = modal->findChild<QListWidget *>("insertPermission");
        // The clerk's insert word 0x11 holds bits 0 and 4, so unticking item 4 leaves 0x1. Her
        // update word 0x9 holds bits 0 and 3, and unticking item 0 leaves 0x8.
        inserts->item(4)->setCheckState(Qt::Unchecked);  // 客戶管理
        auto *updates = modal->findChild<QListWidget *>("updatePermission");
        updates->item(0)->setCheckState(Qt::Unchecked);  // 貨品管理
    };

    list.grid->selectGridRow(2);  // CLERK
    // "12x" is refused as a disk number before saving, and "0" then saves.
    ModalScript dialog({uncheckCustomersAndProducts, setText("hdsn", "12x"), ModalScript::pressKey(Qt::Key_F2),
                        setText("hdsn", "0"), ModalScript::pressKey(Qt::Key_F2)});
    QString notANumber;
    ModalScript ask({readMessage(notANumber)});
    list.updateActionExecute();
    EXPECT_EQ(notANumber, "硬碟編號必須是數字.");
    EXPECT_EQ(stored<Employee>(clerk.oid).insertPermission, 0x1);
    EXPECT_EQ(stored<Employee>(clerk.oid).updatePermission, 0x8);
    // The clerk is the current employee, so the saved rights are copied into the client state as
    // well.
    EXPECT_EQ(clientState().currentEmployee.insertPermission, 0x1);
    EXPECT_EQ(clientState().currentEmployee.updatePermission, 0x8);

    // ADMIN cuts its own stored words, and still acts with every right.
    clientState().currentEmployee = stored<Employee>(server->adminOid());
    list.grid->selectGridRow(1);  // ADMIN
    ModalScript own({uncheckCustomersAndProducts, ModalScript::pressKey(Qt::Key_F2)});
    list.updateActionExecute();
    ASSERT_TRUE(own.ran());
    const Employee admin = stored<Employee>(server->adminOid());
    EXPECT_EQ(admin.insertPermission & (1 << 4), 0);
    EXPECT_EQ(admin.updatePermission & 1, 0);
    // ADMIN's stored words lose the unticked bits, but the client state's copy stays at ~0, every
    // bit, and the login still works.
    EXPECT_EQ(clientState().currentEmployee.insertPermission, ~0);
    EXPECT_EQ(clientState().currentEmployee.updatePermission, ~0);
    EXPECT_NO_THROW(server->login("ADMIN", server->adminPassword())) << "an empty password box keeps the password";
}

TEST_F(EmployeeWindows, SavingAnEmployeeKeepsTheRightsNoListShows) {
    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    list.grid->selectGridRow(1);  // ADMIN, who holds bits 0 to 16 of every set
    ModalScript dialog({setText("email", "boss@shop.hk"), ModalScript::pressKey(Qt::Key_F2)});
    list.updateActionExecute();
    ASSERT_TRUE(dialog.ran());
    const Employee admin = stored<Employee>(server->adminOid());
    EXPECT_EQ(admin.email, "boss@shop.hk");
    // 0x1FFFF is bits 0 to 16, more than the lists show, yet saving only the email keeps all 17
    // bits in every word.
    for (std::int32_t rights : {admin.permission, admin.insertPermission, admin.updatePermission, admin.deletePermission})
        EXPECT_EQ(rights, 0x1FFFF);
}

TEST_F(EmployeeWindows, AClerkOffersOnlyHerOwnRightsAndLeavesSeniorsAlone) {
    // A reference, so setting these fields makes the clerk the current employee for the window
    // opened below.
    Employee &clerk = clientState().currentEmployee;
    clerk.id = "CLERK";
    clerk.permission = 0x83;  // 登入系統, 入貨管理, 進階管理
    clerk.insertPermission = 0x1;
    clerk.updatePermission = 0x8;
    clerk.deletePermission = 0;
    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();

    std::int32_t offered[4] = {};
    ModalScript fresh({[&](QWidget *modal) {
                           const char *names[] = {"permission", "insertPermission", "updatePermission", "deletePermission"};
                           // checkedBits reads the ticked items of each list back as a bit word,
                           // to compare with the clerk's own words.
                           for (int i = 0; i < 4; ++i) offered[i] = checkedBits(*modal->findChild<QListWidget *>(names[i]));
                       },
                       ModalScript::pressKey(Qt::Key_Escape)});
    list.insertActionExecute();
    EXPECT_EQ(offered[0], 0x83);
    EXPECT_EQ(offered[1], 0x1);
    EXPECT_EQ(offered[2], 0x8);
    EXPECT_EQ(offered[3], 0);

    list.grid->selectGridRow(1);  // ADMIN
    const Employee before = stored<Employee>(server->adminOid());
    QString refusal;
    // The F2 save is refused with "沒有權限.", and leaveUnsaved then closes the dialog, so the stored
    // ADMIN must equal the copy taken before.
    ModalScript dialog({setText("email", "x@shop.hk"), ModalScript::pressKey(Qt::Key_F2), leaveUnsaved()});
    ModalScript ask({readMessage(refusal)});
    list.updateActionExecute();
    EXPECT_EQ(refusal, "沒有權限.");
    EXPECT_EQ(stored<Employee>(server->adminOid()), before);

    // Nobody removes ADMIN, and the refusal says why.
    QString removal;
    ModalScript yes({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript refused({readMessage(removal)});
    list.deleteActionExecute();
    EXPECT_EQ(removal, "沒有權限.");
    EXPECT_EQ(gridColumn(list, 1), QStringList{"ADMIN"});
}

// The dialog refuses an id that reads as ADMIN's before anything is sent: a
// stored "admin" shows as ADMIN in the upper-case box, and blanks,
// full-width letters or Greek look-alikes do not hide it. Another id saves.
TEST_F(EmployeeWindows, NoOtherEmployeeSavesAnIdThatReadsAsAdmin) {
    Employee lookAlike;
    lookAlike.id = "admin";
    lookAlike.name = "冒名";
    lookAlike.oid = store(lookAlike);
    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    // indexOf counts from the first data row, so +1 skips the title row. The stored lower-case id
    // is found as "admin" even though the dialog shows it upper case.
    list.grid->selectGridRow(static_cast<int>(gridColumn(list, 1).indexOf("admin")) + 1);

    QString shown, first, second, third;
    ModalScript dialog({readText("id", shown), ModalScript::pressKey(Qt::Key_F2), setText("id", "\u3000ＡＤＭＩＮ"),
                        ModalScript::pressKey(Qt::Key_F2), setText("id", "ΑDΜΙΝ"), ModalScript::pressKey(Qt::Key_F2),
                        setText("id", "OPS"), ModalScript::pressKey(Qt::Key_F2)});
    // Each of the three refusals gets its own script, in the order the F2 presses raise them. The
    // fourth id, OPS, saves.
    ModalScript ask({readMessage(first)});
    ModalScript askAgain({readMessage(second)});
    ModalScript askOnceMore({readMessage(third)});
    list.updateActionExecute();
    EXPECT_EQ(shown, "ADMIN");
    EXPECT_EQ(first, "編號 ADMIN 只屬於系統管理員.");
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first) << "Greek letters that look like ADMIN's";
    EXPECT_EQ(stored<Employee>(lookAlike.oid).id, "OPS");
}

// A tick is a change as much as a text: Esc on a dialog where only a right
// was unticked asks before the change is lost, for a new employee and for
// one changed; no keeps the dialog, yes leaves it with nothing stored.
TEST_F(EmployeeWindows, EscAsksWhenOnlyARightWasUnticked) {
    TEmployeeListForm list(nullptr);
    list.setConnection(connection.get());
    list.FormShow();
    list.grid->selectGridRow(1);  // ADMIN
    const Employee before = stored<Employee>(server->adminOid());
    // The same script runs for insert and then for update, with ADMIN selected throughout.
    // Unticking delete right 1 is the only change made.
    for (void (ListWindow::*open)() : {&ListWindow::insertActionExecute, &ListWindow::updateActionExecute}) {
        QString question;
        ModalScript dialog({[](QWidget *modal) {
                                modal->findChild<QListWidget *>("deletePermission")->item(1)->setCheckState(Qt::Unchecked);
                            },
                            ModalScript::pressKey(Qt::Key_Escape), leaveUnsaved()});
        // Reading the question answers no, so the dialog stays and leaveUnsaved then leaves it.
        ModalScript asked({readMessage(question)});  // Esc: no, the dialog stays
        (list.*open)();
        EXPECT_EQ(question, "資料還未儲存, 離開嗎?");
        EXPECT_TRUE(dialog.ran());
    }
    // Neither pass added a row or changed ADMIN's stored delete rights.
    EXPECT_EQ(gridColumn(list, 1), QStringList{"ADMIN"}) << "nothing stored";
    EXPECT_EQ(stored<Employee>(server->adminOid()).deletePermission, before.deletePermission);
}

}  // namespace
