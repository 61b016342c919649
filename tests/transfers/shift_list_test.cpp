// The transfer list against a real server: its filters, its default dates,
// and cancelling from it.
#include "client/documents/transfers/shift_form.h"
#include "client/documents/transfers/shift_list_form.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/grid/string_grid_view.h"
#include "common/core/date_time.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"
#include "client/shell/state/client_state.h"
#include "tests/transfers/transfer_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class ShiftList : public TransferWindowTest {
protected:
    // Collects the text of one grid column from row 1 to the last row, skipping row 0, which holds
    // the column titles checked below. A grid with only its title row gives an empty list.
    QStringList column(int column) const {
        QStringList texts;
        for (int row = 1; row < list->grid->grid().rows(); ++row) texts << list->grid->grid().cell(row, column);
        return texts;
    }
};

// A transfer must be listed when the branch filter names either its sending or its receiving
// branch. Numbers count per sending branch from 0, so the first transfer out of each branch is TN0
// or TS0.
TEST_F(ShiftList, ATransferShowsUnderBothOfItsBranches) {
    transferPens(north, south, 4);
    transferPens(south, north, 1);
    // Each pair is a branch combo index and the numbers expected in column 2, top row first. Index
    // 3 is the last entry, which neither transfer touches, so its list is empty.
    const std::pair<int, QStringList> cases[] = {
        {0, {"TS0", "TN0"}}, {1, {"TS0", "TN0"}}, {2, {"TS0", "TN0"}}, {3, {}},
    };
    for (const auto &[item, numbers] : cases) {
        list->branch->setCurrentIndex(item);
        list->searchButtonClick();
        EXPECT_EQ(column(2), numbers) << item;
    }
    // No search click follows. The grid was left empty by the index 3 search, so the row check
    // below relies on the branch change itself refilling the list.
    list->branch->setCurrentIndex(1);
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // mid(1) drops the ID column. The date is today's in the locale's short format, "否" is the
    // cancel column for a live transfer, and 4 is the quantity moved.
    EXPECT_EQ(list->grid->grid().row(2).mid(1), (QStringList{today, "TN0", "北倉", "南倉", "否", "4"}));
    EXPECT_EQ(list->grid->grid().row(0), (QStringList{"ID", "日期", "調貨編號", "由倉庫", "至倉庫", "注銷", "數量"}));
}

// The date filter opens on the range from three days before today to today.
TEST_F(ShiftList, StartsThreeDaysBackAndTheNumberBoxTakesDigitsOnly) {
    EXPECT_EQ(list->fromDate->date(), QDate::currentDate().addDays(-3));
    EXPECT_EQ(list->toDate->date(), QDate::currentDate());
    EXPECT_EQ(list->updateAction->text(), "檢視 F3");
    EXPECT_EQ(list->deleteAction->text(), "注消 F4");

    transferPens(north, south, 1);
    transferPens(north, south, 2);
    list->show();
    list->id->setFocus();
    // The box keeps only digits, so "T-1 " leaves "1". Return then searches by that number, and
    // TN1 is the second transfer sent from north.
    QTest::keyClicks(list->id, "T-1 ");
    EXPECT_EQ(list->id->text(), "1");
    QTest::keyClick(list->id, Qt::Key_Return);
    EXPECT_EQ(column(2), QStringList{"TN1"});
    EXPECT_EQ(list->id->text(), "1") << "the box keeps the number";
    list->hide();
}

// Six pens go from north to south and are cancelled from the list. The stock returns to 30 at
// north and 0 at south, and the row's cancel column (5) turns to "是".
TEST_F(ShiftList, CancellingMovesTheStockBackOnce) {
    transferPens(north, south, 6);
    list->searchButtonClick();
    list->grid->selectGridRow(1);

    ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
    list->deleteActionExecute();
    EXPECT_TRUE(yes.ran());
    EXPECT_EQ(list->grid->grid().cell(1, 5), "是");
    EXPECT_EQ(stockAt(pen, north), 30);
    EXPECT_EQ(stockAt(pen, south), 0);

    // The second script must not run: on a row that is already cancelled, the cancel action opens
    // no question box at all.
    ModalScript notAsked({ModalScript::pressKey(Qt::Key_Y)}, 300);
    list->deleteActionExecute();
    EXPECT_FALSE(notAsked.ran()) << "a cancelled row asks nothing and sends nothing";
}

// The 10 pens sent north to west are followed by 7 sent west to south, which leaves 3 at west.
// Cancelling the first transfer would take 10 back from west, 7 more than it holds, so the server
// refuses.
TEST_F(ShiftList, GoodsThatLeftTheReceivingBranchKeepTheTransfer) {
    const std::int32_t there = transferPens(north, west, 10);
    transferPens(west, south, 7);
    list->branch->setCurrentIndex(3);
    list->grid->selectGridRow(list->grid->grid().findOid(there));

    QString refusal;
    // The boxes open in order. The first script answers the yes/no question, and the second reads
    // the refusal that follows it.
    ModalScript ask({ModalScript::pressKey(Qt::Key_Y)});
    ModalScript refused({readMessage(refusal)});
    list->deleteActionExecute();
    EXPECT_EQ(refusal, "無法注消調貨編號 'TN0'\n原子筆 沒有足夠庫存, 欠7件") << "the refusal says why";
    // After the refusal nothing has changed: the row still shows "否", west still holds 3, and the
    // stored transfer is not cancelled.
    EXPECT_EQ(list->grid->grid().cell(list->grid->grid().findOid(there), 5), "否");
    EXPECT_EQ(stockAt(pen, west), 3);
    EXPECT_FALSE(stored<Shift>(there).cancel);
}

TEST_F(ShiftList, ACancelledTransferOpensSayingSo) {
    const std::int32_t moved = transferPens(north, south, 6);
    // The transfer is cancelled straight through the server, so the list learns of it only by
    // searching again.
    ASSERT_EQ(cancelDocumentRecord(*connection, "Shift", moved, server->adminOid()).status, Ok);
    // With this box unchecked, the search also returns the cancelled transfer, which the default
    // filter leaves out.
    list->cancel->setChecked(false);
    list->searchButtonClick();
    list->grid->selectGridRow(list->grid->grid().findOid(moved));
    QString note;
    // The view action opens the transfer form modally. The note is read only while it is visible,
    // so a hidden note leaves the text empty and fails the check.
    ModalScript view({[&](QWidget *modal) {
                          auto *form = qobject_cast<TShiftForm *>(modal);
                          ASSERT_NE(form, nullptr);
                          note = form->cancelledNote->isVisible() ? form->cancelledNote->text() : "";
                      },
                      ModalScript::pressKey(Qt::Key_Escape)});
    list->updateActionExecute();
    EXPECT_TRUE(view.ran());
    EXPECT_EQ(note, "調貨單已注銷.");
}

TEST_F(ShiftList, NothingSelectedAndNothingToPrint) {
    // With no row selected, view and cancel both ask for a selection first, while print on an
    // empty grid reports that there is no record.
    for (QAction *action : {list->updateAction, list->deleteAction, list->printAction}) {
        QString message;
        ModalScript box({readMessage(message)});
        action->trigger();
        EXPECT_EQ(message, action == list->printAction ? "No record." : "請先選擇資料.");
    }
}

}  // namespace
