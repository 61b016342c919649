/*
 * Drives the branch list window against the fixture's server. Printing an empty list shows a
 * message. Inserting a branch goes through its dialog, where Enter in the name fills empty
 * prefixes and a shipping number that is not numeric is refused before anything is sent. Closing
 * the list copies the branches into the client state.
 */
#include "client/shell/branches/branch_form.h"
#include "client/shell/branches/branch_list_form.h"
#include "client/shell/state/client_state.h"
#include "tests/client_lists/list_window_fixture.h"

#include <QLineEdit>

namespace {

using BranchWindows = ListWindowTest;

TEST_F(BranchWindows, NextNumbersAreCheckedBeforeTheBranchIsSent) {
    TBranchListForm list(nullptr);
    list.setConnection(connection.get());
    list.refreshList();

    QString emptyList, notANumber, prefix;
    ModalScript none({readMessage(emptyList)});
    list.printActionExecute();
    EXPECT_EQ(emptyList, "No record.");

    // The steps run in order. "2O000" has a letter O and is refused, while " 20000 " is trimmed
    // and accepted on the second F2.
    ModalScript dialog({setText("so", "S"), setText("name", "旺角"), ModalScript::pressKey(Qt::Key_Return),
                        readText("po", prefix), setText("soId", "2O000"), ModalScript::pressKey(Qt::Key_F2),
                        setText("soId", " 20000 "), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript refused({readMessage(notANumber)});
    list.insertActionExecute();
    EXPECT_EQ(prefix, "旺角") << "Enter in the name fills the empty prefixes";
    EXPECT_EQ(notANumber, "出貨編號必須是數字.");

    // Two rows: the title row and the one new branch.
    ASSERT_EQ(list.grid->grid().rows(), 2);
    EXPECT_EQ(list.cellText(1, 2), "旺角");
    EXPECT_FALSE(list.cellText(1, 1).isEmpty()) << "numbered by the server";
    const Branch branch = stored<Branch>(list.rowOid(1));
    EXPECT_EQ(branch.so, "S") << "a prefix typed before stays";
    EXPECT_EQ(branch.soId, 20000);
    // The purchase number was never typed, yet it is expected to be stored as 10000.
    EXPECT_EQ(branch.poId, 10000);

    list.closeActionExecute();
    EXPECT_EQ(clientState().branchOids, std::vector<std::int32_t>{list.rowOid(1)}) << "the client's branches follow";
    EXPECT_EQ(clientState().branchNames, std::vector<std::string>{"旺角"});
}

}  // namespace
