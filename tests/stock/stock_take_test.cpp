// The stock take against a real server: the sheet of a warehouse, counts
// from the hand-held reader, the adjustments of the differences, and the
// counts that a new query or reading would lose.
#include "client/documents/stocktake/stock_take_form.h"
#include "client/documents/stocktake/stock_take_window.h"
#include "client/documents/stocktakelogic/stock_take_sheet.h"
#include "client/reports/windows/branch_report_form.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/state/client_state.h"
#include "common/records/document_records.h"
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/wire/document_forms.h"
#include "common/wire/partner_forms.h"
#include "tests/document_support/relayed_session.h"
#include "tests/support/script_steps.h"
#include "tests/stock/stock_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

class StockTake : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        form = std::make_unique<TStockTakeForm>(nullptr);
        form->connection = connection.get();
        form->branch->addItems({"總店", "分店"});
        form->branch->setCurrentIndex(0);
    }
    void TearDown() override {
        forgetPendingDoubts();
        form.reset();
        StockTest::TearDown();
    }

    StringGridModel &grid() { return form->grid->grid(); }
    // Columns 2 (barcode) and 4 to 6 of the product rows, by barcode.
    std::map<QString, QStringList> sheet() {
        std::map<QString, QStringList> rows;
        for (int row = 1; row < grid().rows() - 1; ++row)
            rows[grid().cell(row, 2)] = grid().row(row).mid(4);
        return rows;
    }
    QStringList totals() { return grid().row(grid().rows() - 1); }

    // Every product of the warehouse, with nothing asked.
    void queryAll() {
        form->listOption->setCurrentIndex(0);
        ASSERT_EQ(grid().rows(), 6);
    }

    std::unique_ptr<TStockTakeForm> form;
};

}  // namespace

TEST_F(StockTake, TheSheetKeepsWhatTheOptionAsksAndItsTotalsRowLast) {
    QString before;
    ModalScript message({readMessage(before), ModalScript::pressKey(Qt::Key_Escape)});
    form->readButtonClick();
    EXPECT_EQ(before, "請先選擇類別, 按[查詢]查詢現有的庫存.");

    form->queryActionExecute();  // "有存貨" at start
    EXPECT_EQ(sheet().size(), 3u);
    EXPECT_FALSE(sheet().count("C1"));
    EXPECT_EQ(totals(), (QStringList{"", "總數:", "3", "", "15", "", ""}));

    form->listOption->setCurrentIndex(2);  // "無存貨"
    ASSERT_EQ(sheet().size(), 1u);
    EXPECT_EQ(sheet().begin()->first, "C1");
    EXPECT_EQ(totals(), (QStringList{"", "總數:", "1", "", "0", "", ""}));

    queryAll();
    grid().sort(3, Qt::DescendingOrder);
    EXPECT_EQ(totals()[1], "總數:");
}

TEST_F(StockTake, TheCategoriesComeFromTheProductList) {
    TProductListForm products(nullptr);
    products.setCategories({tea}, {"茶"});
    clientState().productListForm = &products;
    TStockTakeForm withCategories(nullptr);
    withCategories.connection = connection.get();
    withCategories.branch->addItem("總店");
    withCategories.branch->setCurrentIndex(0);
    ASSERT_EQ(withCategories.category->count(), 2);

    withCategories.category->setCurrentIndex(1);
    const StringGridModel &sheet = withCategories.grid->grid();
    ASSERT_EQ(sheet.rows(), 4);
    EXPECT_EQ(sheet.row(1).mid(1, 2), (QStringList{"茶", "A1"}));
    EXPECT_EQ(sheet.row(2).mid(1, 2), (QStringList{"茶", "B1"}));
}

TEST_F(StockTake, ReaderCountsAddUpAndANewReadingStartsFromNothing) {
    queryAll();
    readerWillRead("A1,2\r\nA1,3\r\n");
    form->readButtonClick();
    EXPECT_EQ(sheet()["A1"], (QStringList{"10", "5", "-5"}));
    EXPECT_EQ(totals().mid(4), (QStringList{"15", "5", "-5"}));

    readerWillRead("B1,4\r\n");
    form->readButtonClick();
    EXPECT_EQ(sheet()["A1"], (QStringList{"10", "", ""})) << "no difference of the last reading is left";
    EXPECT_EQ(sheet()["B1"], (QStringList{"4", "4", "0"}));
    EXPECT_TRUE(form->sheet().rowsToAdjust().empty());
}

TEST_F(StockTake, AdjustmentsPostChangedRowsWithOneStampAndARefusedRowStays) {
    queryAll();
    ASSERT_TRUE(form->addCount("A1", 7));   // 10 -> 7
    ASSERT_TRUE(form->addCount("B1", 4));   // as recorded
    ASSERT_TRUE(form->addCount("C1", -2));  // would take the warehouse below zero
    ASSERT_TRUE(form->addCount("D1", 3));   // 1 -> 3
    EXPECT_FALSE(form->addCount("Z9", 1));

    // The counts belong to the warehouse of the sheet, whatever the box shows now.
    form->branch->setCurrentIndex(1);
    QString refusal;
    ModalScript question({ModalScript::pressKey(Qt::Key_F4)});
    ModalScript message({readMessage(refusal), ModalScript::pressKey(Qt::Key_Escape)});
    form->stockButtonClick();
    EXPECT_EQ(refusal, "無法加入.");

    EXPECT_EQ(sheet()["A1"], (QStringList{"7", "7", "0"}));
    EXPECT_EQ(sheet()["C1"], (QStringList{"0", "-2", "-2"})) << "the refused row keeps its difference";
    EXPECT_EQ(sheet()["D1"], (QStringList{"3", "3", "0"}));
    EXPECT_EQ(totals().mid(4), (QStringList{"14", "12", "-2"}));

    const std::vector<Stock> stored = storedAdjustments();
    ASSERT_EQ(stored.size(), 2u);
    std::map<std::int32_t, std::int32_t> quantities;
    for (const Stock &adjustment : stored) {
        quantities[adjustment.product] = adjustment.quantity;
        EXPECT_EQ(adjustment.transDate, stored[0].transDate);
        EXPECT_EQ(adjustment.branch, shop);
    }
    EXPECT_EQ(quantities, (std::map<std::int32_t, std::int32_t>{{a1, -3}, {d1, 2}}));
    for (const auto &[product, counted] : std::map<std::int32_t, std::int32_t>{{a1, 7}, {b1, 4}, {c1, 0}, {d1, 3}})
        EXPECT_EQ(storedQuantity(product), counted);
}

// 調整 cut off at A1's adjustment, the first of two: its reply lost after the
// server stored it (found on the server: the row shows it posted), or its
// request dropped (not stored: the row keeps its difference). The next 調整
// posts what is left; nothing is stored twice.
TEST_F(StockTake, AnAdjustmentCutOffIsFoundOrPostedAgainButNeverTwice) {
    RelayedSession relayed(*server);
    form->connection = &relayed.connection();
    queryAll();
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::afterCommit, "連線中斷前單據已經儲存, 不會再儲存一次."},
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 單據沒有儲存, 請再儲存."},
    };
    std::size_t adjustments = 0;
    for (const auto &[cut, told] : cases) {
        SCOPED_TRACE(told.toStdString());
        form->queryActionExecute();
        const std::int32_t countA1 = storedQuantity(a1) - 2, countD1 = storedQuantity(d1) + 1;
        ASSERT_TRUE(form->addCount("A1", countA1));
        ASSERT_TRUE(form->addCount("D1", countD1));
        const QString pendingA1 = sheet()["A1"].at(2);

        QString lost, settled;
        {
            ModalScript question({ModalScript::click("YesButton")});
            ModalScript lostMessage({readMessage(lost)});
            ModalScript settledMessage({readMessage(settled)});
            relayed.relay.cutNext(cut);  // A1's insert
            form->stockButtonClick();
        }
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(settled, told);
        const bool found = cut == CuttingProxy::Cut::afterCommit;
        EXPECT_EQ(sheet()["A1"].at(2), found ? QString("0") : pendingA1);
        EXPECT_EQ(sheet()["D1"].at(2), "1") << "the run stopped at the loss";
        EXPECT_EQ(storedAdjustments().size(), adjustments + (found ? 1 : 0));

        ModalScript again({ModalScript::click("YesButton")});
        form->stockButtonClick();
        adjustments += 2;
        EXPECT_EQ(storedAdjustments().size(), adjustments) << "A1 and D1, once each";
        EXPECT_EQ(storedQuantity(a1), countA1);
        EXPECT_EQ(storedQuantity(d1), countD1);
        EXPECT_EQ(sheet()["A1"], (QStringList{QString::number(countA1), QString::number(countA1), "0"}));
    }
}

// 調整 cut off at A1's adjustment (after the server stored it, or before it
// reached the server) while another till works on: nothing, stores an
// identical adjustment, cancels the clerk's, or stores an identical one and
// cancels it. The run is settled by the adjustment's own mark, told exactly,
// and the row takes it only when it went in and stands: the next 調整 posts
// what is still missing, and the clerk's adjustment stands exactly once.
TEST_F(StockTake, AnAdjustmentInDoubtIsSettledByItsMarkWhateverAnotherTillDoes) {
    RelayedSession relayed(*server);
    form->connection = &relayed.connection();
    queryAll();
    const QString admin = QString::fromStdString(employeeName(*connection, server->adminOid()));
    enum class Meanwhile { nothing, storesAnIdenticalOne, cancelsIt, storesAnIdenticalOneAndCancelsIt };
    const auto standingOfTwo = [&] {
        int standing = 0;
        for (const Stock &adjustment : storedAdjustments())
            standing += adjustment.product == a1 && adjustment.quantity == 2 && !adjustment.cancel ? 1 : 0;
        return standing;
    };
    for (const CuttingProxy::Cut cut : {CuttingProxy::Cut::afterCommit, CuttingProxy::Cut::beforeServer}) {
        const bool wentIn = cut == CuttingProxy::Cut::afterCommit;
        for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::storesAnIdenticalOne, Meanwhile::cancelsIt,
                                          Meanwhile::storesAnIdenticalOneAndCancelsIt}) {
            if (meanwhile == Meanwhile::cancelsIt && !wentIn) continue;
            SCOPED_TRACE((wentIn ? "reply cut after commit, meanwhile " : "request cut, meanwhile ") +
                         std::to_string(int(meanwhile)));
            form->queryActionExecute();
            const int standingBefore = standingOfTwo();
            ASSERT_TRUE(form->addCount("A1", storedQuantity(a1) + 2));
            const auto actMeanwhile = [&] {
                Stock identical;
                identical.branch = shop;
                identical.product = a1;
                identical.quantity = 2;
                identical.transDate = currentDateTime();
                if (meanwhile == Meanwhile::storesAnIdenticalOne ||
                    meanwhile == Meanwhile::storesAnIdenticalOneAndCancelsIt)
                    ASSERT_GE(insertMasterRecord(*connection, "Stock", identical, {packStock, unpackStock}, "庫存調整"),
                              0);
                if (meanwhile == Meanwhile::cancelsIt || meanwhile == Meanwhile::storesAnIdenticalOneAndCancelsIt) {
                    std::int32_t newest = 0;
                    server->withDatabase([&](zelboDatabase &db) {
                        SqlStatement select(db, "SELECT max(oid) FROM Stock");
                        select.step();
                        newest = select.columnInt(0);
                    });
                    ClientRequest cancel(Delete, "Stock");
                    cancel.putInt32(newest);
                    ASSERT_EQ(replyStatusAndReason(*connection, cancel).status, Ok);
                }
            };
            QString lost, told;
            {
                ModalScript question({ModalScript::click("YesButton")});
                ModalScript lostMessage({run(actMeanwhile), readMessage(lost)});
                ModalScript settledMessage({readMessage(told)});
                ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 200);
                relayed.relay.cutNext(cut);
                form->stockButtonClick();
                EXPECT_FALSE(noMore.ran()) << "nothing more is said or asked";
            }
            EXPECT_EQ(lost, "無法連線, 請從新連線.");
            const bool stands = wentIn && meanwhile != Meanwhile::cancelsIt;
            if (!wentIn)
                EXPECT_EQ(told, "連線已恢復, 單據沒有儲存, 請再儲存.");
            else if (meanwhile == Meanwhile::cancelsIt)
                EXPECT_EQ(told, "連線中斷前單據已經儲存, 之後已被 " + admin + " 注消. 不會再儲存一次.");
            else
                EXPECT_EQ(told, "連線中斷前單據已經儲存, 不會再儲存一次.");
            EXPECT_EQ(sheet()["A1"].at(2), stands ? QString("0") : QString("2")) << "taken only when it stands";

            ModalScript again({ModalScript::click("YesButton")});
            form->stockButtonClick();
            const int identicalStanding = meanwhile == Meanwhile::storesAnIdenticalOne ? 1 : 0;
            EXPECT_EQ(standingOfTwo(), standingBefore + 1 + identicalStanding) << "the clerk's stands exactly once";
        }
    }
}

// 調整 cut off at A1's adjustment (its reply lost after the server stored
// it, or its request dropped), and the lookup that follows cannot reach the
// server: the adjustment stays in doubt. A1 is counted again, one lower or
// the same, or after a new query; the doubt is settled first (by the next
// 調整 or the query), and then only what the new count still differs from
// what the server holds is sent. The warehouse ends at the new count.
TEST_F(StockTake, ACountChangedWhileItsAdjustmentIsInDoubtEndsAtTheNewCount) {
    RelayedSession relayed(*server);
    form->connection = &relayed.connection();
    const std::function<bool()> reconnect = clientState().reconnect;
    const struct {
        CuttingProxy::Cut cut;
        std::int32_t recountLower;
        QString told;
        std::size_t adjustments;  // stored by the case
        bool queriedAgain = false;
    } cases[] = {
        {CuttingProxy::Cut::afterCommit, 1, "連線中斷前單據已經儲存, 不會再儲存一次.", 2},
        {CuttingProxy::Cut::afterCommit, 0, "連線中斷前單據已經儲存, 不會再儲存一次.", 1},
        {CuttingProxy::Cut::beforeServer, 1, "連線已恢復, 單據沒有儲存, 請再儲存.", 1},
        {CuttingProxy::Cut::afterCommit, 1, "連線中斷前單據已經儲存, 不會再儲存一次.", 2, true},
    };
    queryAll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told.toStdString() + " " + std::to_string(c.recountLower) + (c.queriedAgain ? " queried" : ""));
        form->queryActionExecute();
        const std::int32_t firstCount = storedQuantity(a1) + 3;
        const std::size_t adjustmentsBefore = storedAdjustments().size();
        readerWillRead("A1," + std::to_string(firstCount) + "\r\n");
        form->readButtonClick();

        QString lost, unsettled;
        {
            ModalScript question({ModalScript::click("YesButton")});
            ModalScript lostMessage({readMessage(lost), [](QWidget *) { clientState().reconnect = [] { return false; }; }});
            ModalScript unsettledMessage({readMessage(unsettled), [&](QWidget *) { clientState().reconnect = reconnect; }});
            relayed.relay.cutNext(c.cut);  // A1's insert
            form->stockButtonClick();
        }
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
        EXPECT_EQ(sheet()["A1"].at(2), "3") << "in doubt, the row keeps its difference";

        QString told;
        if (c.queriedAgain) {
            ModalScript dropCounts({ModalScript::click("YesButton")});
            ModalScript settledMessage({readMessage(told)});
            form->queryActionExecute();
            ASSERT_EQ(told, c.told) << "settled before the sheet is read again";
            ASSERT_TRUE(form->sheet().queried());
            told.clear();
        }
        const std::int32_t recount = firstCount - c.recountLower;
        readerWillRead("A1," + std::to_string(recount) + "\r\n");
        form->readButtonClick();
        {
            ModalScript question({ModalScript::click("YesButton")});
            ModalScript settledMessage({readMessage(told)});
            ModalScript anyOtherMessage({readMessage(told)});  // adds to the text
            form->stockButtonClick();
        }
        EXPECT_EQ(told, c.queriedAgain ? QString() : c.told);
        EXPECT_EQ(storedQuantity(a1), recount);
        EXPECT_EQ(storedAdjustments().size(), adjustmentsBefore + c.adjustments);
        EXPECT_EQ(sheet()["A1"], (QStringList{QString::number(recount), QString::number(recount), "0"}));
    }
}

// 調整 cut off after the server stored A1's adjustment, and the server still
// out of reach when the window closes: the window says the adjustment may
// have gone in, never that the counts were not adjusted; after the next
// login it is found and the employee told, and it is stored once.
TEST_F(StockTake, AWindowClosedWhileAnAdjustmentIsInDoubtHasItLookedForAfterTheNextLogin) {
    RelayedSession relayed(*server);
    form->connection = &relayed.connection();
    const std::function<bool()> reconnect = clientState().reconnect;
    queryAll();
    const std::int32_t count = storedQuantity(a1) + 3;
    const std::size_t adjustmentsBefore = storedAdjustments().size();
    readerWillRead("A1," + std::to_string(count) + "\r\n");
    form->readButtonClick();
    QString lost, unsettled;
    {
        ModalScript question({ModalScript::click("YesButton")});
        ModalScript lostMessage({readMessage(lost), [](QWidget *) { clientState().reconnect = [] { return false; }; }});
        ModalScript unsettledMessage({readMessage(unsettled)});
        relayed.relay.cutNext(CuttingProxy::Cut::afterCommit);
        form->stockButtonClick();
    }
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    EXPECT_EQ(unsettled, "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.");
    QString question, later;
    {
        ModalScript leave({[&](QWidget *modal) { question = modal->findChild<QLabel *>()->text(); },
                           ModalScript::click("YesButton")});
        ModalScript noMore({ModalScript::pressKey(Qt::Key_Escape)}, 300);
        form->reject();
        EXPECT_FALSE(noMore.ran()) << "no question about counts not adjusted";
    }
    EXPECT_EQ(question,
              "無法連線, 未能確定單據是否已儲存, 單據可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?");
    ASSERT_TRUE(hasPendingDoubts());

    clientState().reconnect = reconnect;
    ASSERT_TRUE(reconnectIfLost(relayed.connection()));
    ModalScript laterMessage({readMessage(later)});
    EXPECT_TRUE(settlePendingDoubts(relayed.connection(), nullptr));
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的存貨調整已經儲存, 不用再調整.");
    EXPECT_EQ(storedAdjustments().size(), adjustmentsBefore + 1);
    EXPECT_EQ(storedQuantity(a1), count);
}

// 調整 of A1 and D1 cut off after the server stored A1's, the server still
// out of reach when the window closes: D1's count was never posted, so
// leaving asks about it as well; kept, the window stays with the doubt.
// Given up, only A1's adjustment is looked for and D1 stays as it was.
TEST_F(StockTake, AWindowClosedInDoubtStillAsksAboutTheCountsNotPostedAfterIt) {
    RelayedSession relayed(*server);
    form->connection = &relayed.connection();
    const std::function<bool()> reconnect = clientState().reconnect;
    queryAll();
    const std::int32_t countA1 = storedQuantity(a1) + 3, heldD1 = storedQuantity(d1);
    const std::size_t adjustmentsBefore = storedAdjustments().size();
    ASSERT_TRUE(form->addCount("A1", countA1));
    ASSERT_TRUE(form->addCount("D1", heldD1 + 1));
    {
        ModalScript question({ModalScript::click("YesButton")});
        ModalScript lostMessage({[](QWidget *) { clientState().reconnect = [] { return false; }; }});
        ModalScript unsettledMessage({ModalScript::pressKey(Qt::Key_Escape)});
        relayed.relay.cutNext(CuttingProxy::Cut::afterCommit);  // A1's insert
        form->stockButtonClick();
    }
    ASSERT_EQ(sheet()["D1"].at(2), "1");
    for (const bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "counts given up" : "counts kept");
        QString counts;
        ModalScript leave({ModalScript::click("YesButton")});
        ModalScript lose({readMessage(counts), ModalScript::click(giveUp ? "YesButton" : "NoButton")});
        form->reject();
        EXPECT_EQ(counts, "盤點的數量還未調整, 它們將會失去. 繼續嗎?");
        EXPECT_EQ(hasPendingDoubts(), giveUp);
    }

    clientState().reconnect = reconnect;
    ASSERT_TRUE(reconnectIfLost(relayed.connection()));
    QString later;
    ModalScript laterMessage({readMessage(later)});
    EXPECT_TRUE(settlePendingDoubts(relayed.connection(), nullptr));
    EXPECT_EQ(later, "連線已恢復: 之前未能確定的存貨調整已經儲存, 不用再調整.");
    EXPECT_EQ(storedAdjustments().size(), adjustmentsBefore + 1);
    EXPECT_EQ(storedQuantity(a1), countA1);
    EXPECT_EQ(storedQuantity(d1), heldD1);
}

// A save in doubt kept from a window closed out of reach is settled before
// 調整 sends anything: the employee hears of it first.
TEST_F(StockTake, AdjustingSettlesTheDoubtsKeptFromClosedWindowsFirst) {
    queryAll();
    const std::size_t adjustmentsBefore = storedAdjustments().size();
    ASSERT_TRUE(form->addCount("A1", storedQuantity(a1) + 3));
    std::string mark;
    {
        const ArmedSaveMark armed(*connection);
        mark = armed.mark();
        Supplier supplier;
        supplier.id = "S9";
        supplier.name = "先存的";
        ASSERT_GE(insertMasterRecord(*connection, "Supplier", supplier, {packSupplier, unpackSupplier}, "供應商資料"),
                  0);
    }
    std::optional<std::size_t> adjustmentsWhenLookedFor;
    keepPendingDoubt({mark, "之前的資料已經儲存%1", {}, {}, "之前的資料沒有儲存",
                      [&] { adjustmentsWhenLookedFor = storedAdjustments().size(); }});
    QString told;
    ModalScript question({ModalScript::click("YesButton")});
    ModalScript toldMessage({readMessage(told)});
    form->stockButtonClick();
    EXPECT_EQ(told, "之前的資料已經儲存, 編號 S9");
    EXPECT_EQ(adjustmentsWhenLookedFor, adjustmentsBefore) << "looked for before anything was sent";
    EXPECT_EQ(storedAdjustments().size(), adjustmentsBefore + 1);
    EXPECT_FALSE(hasPendingDoubts());
}

TEST_F(StockTake, UnpostedCountsAreNotLostWithoutAsking) {
    queryAll();
    ASSERT_TRUE(form->addCount("A1", 7));

    ModalScript keep({ModalScript::pressKey(Qt::Key_Escape)});
    form->listOption->setCurrentIndex(1);
    EXPECT_TRUE(keep.ran());
    EXPECT_EQ(form->listOption->currentIndex(), 0);
    EXPECT_EQ(sheet()["A1"], (QStringList{"10", "7", "-3"}));

    ModalScript stay({ModalScript::pressKey(Qt::Key_Escape)});
    form->exitActionExecute();
    EXPECT_TRUE(stay.ran()) << "closing asks too";

    ModalScript drop({ModalScript::pressKey(Qt::Key_F4)});
    form->queryActionExecute();
    EXPECT_TRUE(drop.ran());
    EXPECT_EQ(sheet()["A1"], (QStringList{"10", "", ""}));
}

TEST_F(StockTake, TheBranchReportOpensItOnItsWarehouse) {
    registerStockTakeWindow();
    TBranchReportForm report(nullptr);
    report.connection = connection.get();
    report.branch->addItems({"總店", "分店"});
    report.branch->setCurrentIndex(1);
    report.branch->setEnabled(false);
    ASSERT_TRUE(report.stockButton->isEnabled());

    QStringList items;
    bool enabled = true;
    ModalScript window({[&](QWidget *modal) {
                            auto *opened = qobject_cast<TStockTakeForm *>(modal);
                            ASSERT_NE(opened, nullptr);
                            for (int item = 0; item < opened->branch->count(); ++item)
                                items << opened->branch->itemText(item);
                            items << opened->branch->currentText();
                            enabled = opened->branch->isEnabled();
                            EXPECT_EQ(opened->connection, connection.get());
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    report.stockButton->click();
    EXPECT_TRUE(window.ran());
    EXPECT_EQ(items, (QStringList{"總店", "分店", "分店"}));
    EXPECT_FALSE(enabled);
}

TEST_F(StockTake, TitlesTotalsAndFiguresOfSixDigitsAndMoreFitTheirColumns) {
    form->queryActionExecute();
    ASSERT_TRUE(form->addCount("A1", 372900));
    form->sheet().recomputeTotals();
    const QHeaderView &header = *form->grid->horizontalHeader();
    const int totalsRow = grid().rows() - 1;
    for (int column : {StockTakeColumn::recorded, StockTakeColumn::counted, StockTakeColumn::difference}) {
        const QString total = grid().cell(totalsRow, column);
        SCOPED_TRACE(total.toStdString());
        if (column != StockTakeColumn::recorded) {
            EXPECT_GE(total.size(), 6);
        }
        EXPECT_LT(form->grid->fontMetrics().horizontalAdvance(total), header.sectionSize(column));
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << "the title is whole";
    }
    // A line's figure wider than the total widens its column too.
    grid().setCell(1, StockTakeColumn::difference, "-1,234,567");
    EXPECT_LT(form->grid->fontMetrics().horizontalAdvance("-1,234,567"), header.sectionSize(StockTakeColumn::difference));
}
