// The stock adjustment windows against a real server: a new adjustment
// dated back with the product chosen in the product list, a refusal below
// zero, the cancel, and the missing warehouse.
#include "client/documents/stock/stock_adjustment_list.h"
#include "client/documents/stock/stock_form.h"
#include "client/documents/stock/stock_list_form.h"
#include "client/documents/stock/stock_requests.h"
#include "client/shell/products/product_list_form.h"
#include "tests/document_support/relayed_session.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "common/records/document_records.h"
#include "tests/server_support/shop_records.h"
#include "tests/document_support/document_fixture.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/reopen_script.h"
#include "tests/support/script_steps.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class StockAdjustments : public StockTest {
protected:
    // Every test gets an adjustment list that uses the fixture's connection, with the two branches
    // at index 0 and 1.
    void SetUp() override {
        StockTest::SetUp();
        list = std::make_unique<TStockListForm>(nullptr);
        list->connection = connection.get();
        list->branch->addItems({"總店", "分店"});
    }
    void TearDown() override {
        // The list goes first, while the connection it holds a raw pointer to still belongs to the
        // fixture.
        list.reset();
        StockTest::TearDown();
    }

    // Fills the adjustment window as the product picker would.
    static ModalScript::Step choose(std::int32_t product, const QString &code, const QString &name,
                                    const QString &quantity) {
        // Sets the product reference and the three boxes directly instead of going through the
        // picker. The step fails if the modal is not a stock form.
        return [=](QWidget *modal) {
            auto *window = qobject_cast<TStockForm *>(modal);
            ASSERT_NE(window, nullptr);
            window->productRef = product;
            window->productId->setText(code);
            window->productName->setText(name);
            window->quantity->setText(quantity);
        };
    }

    std::unique_ptr<TStockListForm> list;
};

}  // namespace

TEST_F(StockAdjustments, ADecreaseOfOneDatedBackIsStoredListedAndCancelled) {
    TProductListForm products(nullptr);
    products.setConnection(connection.get());
    // The picker step below works on products.grid, so this instance is registered as the product
    // list the adjustment window opens.
    clientState().productListForm = &products;
    const QDate threeDaysAgo = QDate::currentDate().addDays(-3);

    ModalScript window({[&](QWidget *modal) {
                            auto *form = qobject_cast<TStockForm *>(modal);
                            ASSERT_NE(form, nullptr);
                            EXPECT_EQ(form->quantity->text(), "-1");
                            EXPECT_EQ(form->branch->currentText(), "總店");
                            EXPECT_TRUE(form->branch->isEnabled()) << "the list shows every branch: the employee chooses";
                            form->transDate->setDate(threeDaysAgo);
                        },
                        ModalScript::click("selectProductButton"), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript picker({[&](QWidget *modal) {
        auto &grid = products.grid->grid();
        // Row 0 of the grid is the heading, so a row above 0 means the product was found.
        const int row = grid.findOid(a1);
        ASSERT_GT(row, 0);
        products.grid->selectGridRow(row);
        QTest::keyClick(products.grid, Qt::Key_Return);
    }});
    list->insertActionExecute();
    ASSERT_TRUE(window.ran());
    EXPECT_TRUE(picker.ran());
    EXPECT_EQ(products.branchParameter(), shop) << "the picker shows the warehouse's quantities";

    ASSERT_EQ(list->grid->grid().rows(), 2);
    // Skipping the first two columns leaves branch, code, name, the cancelled flag ("否" for no)
    // and quantity.
    EXPECT_EQ(list->grid->grid().row(1).mid(2),
              (QStringList{"總店", "P-A1", "烏龍茶", "否", "-1"}));
    EXPECT_EQ(list->totalRecord->text(), "總數: 1") << "the counters count the row shown";
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-1");
    // a1 starts at 10: the decrease leaves 9, and the cancel below brings it back to 10.
    EXPECT_EQ(storedQuantity(a1), 9);
    const std::vector<Stock> stored = storedAdjustments();
    ASSERT_EQ(stored.size(), 1u);
    // The date is stored as seconds since the epoch, so only its day is compared with the date
    // chosen in the window.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(stored[0].transDate).date(), threeDaysAgo);
    EXPECT_EQ(stored[0].branch, shop);
    EXPECT_EQ(stored[0].employee, server->adminOid());
    EXPECT_EQ(stored[0].quantity, -1);

    list->grid->selectGridRow(1);
    // F4 confirms the cancel question. The row's flag then reads "是" and a1's stock is restored.
    ModalScript question({ModalScript::pressKey(Qt::Key_F4)});
    list->deleteActionExecute();
    EXPECT_TRUE(question.ran());
    EXPECT_EQ(list->grid->grid().cell(1, 5), "是");
    EXPECT_EQ(storedQuantity(a1), 10);

    {
        ModalScript nothingAsked({ModalScript::pressKey(Qt::Key_Escape)}, 300);
        list->deleteActionExecute();
        EXPECT_FALSE(nothingAsked.ran()) << "a cancelled row is left alone";
    }

    QString note;
    bool readOnly = false;
    ModalScript view({[&](QWidget *modal) {
                          auto *form = qobject_cast<TStockForm *>(modal);
                          ASSERT_NE(form, nullptr);
                          note = form->findChild<QLabel *>("cancelledNote")->text();
                          readOnly = form->saveButton->isHidden() && !form->quantity->isEnabled();
                      },
                      ModalScript::pressKey(Qt::Key_Escape)});
    // Opening a cancelled adjustment must show its note, hide the save button and disable the
    // quantity box.
    list->updateActionExecute();
    EXPECT_TRUE(view.ran());
    EXPECT_EQ(note, "庫存調整已注銷.");
    EXPECT_TRUE(readOnly);
}

// The picker opened from the adjustment shows the rows its boxes ask for
// (a search of one page before emptied its boxes) with today's quantities.
TEST_F(StockAdjustments, ThePickerShowsWhatItsBoxesSayWithTheQuantitiesOfNow) {
    TProductListForm products(nullptr);
    products.setConnection(connection.get());
    clientState().productListForm = &products;
    // The one-page search runs before the adjustment below is stored, so a picker that reused
    // these rows would still show 10 for a1.
    products.setBranchParameter(shop);
    products.id->setText("P-A1");
    products.searchButtonClick();
    ASSERT_EQ(products.grid->grid().rows(), 2);
    ASSERT_EQ(products.id->text(), "") << "a search of one page empties its box";
    Stock sold;
    sold.branch = shop;
    sold.product = a1;
    sold.quantity = -3;
    sold.employee = server->adminOid();
    ASSERT_TRUE(insertAdjustment(*connection, sold).stored());

    int rowsShown = 0;
    QString a1Quantity;
    ModalScript window({ModalScript::click("selectProductButton"), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript picker({[&](QWidget *) {
                            const StringGridModel &grid = products.grid->grid();
                            // The heading row is left out of the count.
                            rowsShown = grid.rows() - 1;
                            const int row = grid.findOid(a1);
                            if (row > 0) a1Quantity = grid.cell(row, 5);
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();
    EXPECT_TRUE(picker.ran());
    EXPECT_EQ(rowsShown, 4) << "every product: no box names a filter";
    // a1 was 10, and the -3 stored after the search leaves 7.
    EXPECT_EQ(a1Quantity, "7");
}

TEST_F(StockAdjustments, ARefusedAdjustmentShowsTheWindowAgainAndStoresNothing) {
    QString refusal, zero;
    QPointer<QWidget> shown;
    // A quantity of 0 is refused in the window itself with "數量錯誤.", before anything reaches the
    // server.
    ModalScript badQuantity({choose(b1, "P-B1", "綠茶", "0"), ModalScript::pressKey(Qt::Key_F2), leaveUnsaved()});
    ModalScript zeroMessage({readMessage(zero), ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();
    EXPECT_EQ(zero, "數量錯誤.");

    // b1 has 4 in stock, so -5 leaves the server one short ("欠1件"). The window must come back
    // still holding -5.
    ModalScript window({choose(b1, "P-B1", "綠茶", "-5"), remember(shown), ModalScript::pressKey(Qt::Key_F2)});
    ModalScript message({readMessage(refusal), ModalScript::pressKey(Qt::Key_Escape)});
    ReopenScript again(shown, {[](QWidget *modal) {
                                   EXPECT_EQ(qobject_cast<TStockForm *>(modal)->quantity->text(), "-5");
                               },
                               leaveUnsaved()});
    list->insertActionExecute();
    EXPECT_EQ(refusal, "綠茶 沒有足夠庫存, 欠1件") << "the server says why";
    EXPECT_TRUE(again.ran());
    // Only the heading row is listed, b1 stays at 4 and no adjustment is stored.
    EXPECT_EQ(list->grid->grid().rows(), 1);
    EXPECT_EQ(storedQuantity(b1), 4);
    EXPECT_TRUE(storedAdjustments().empty());
}

TEST_F(StockAdjustments, AnAdjustmentCutOffAtSaveComesBackAndIsNeverStoredTwice) {
    RelayedSession relayed(*server);
    // Saves go through the relayed connection, whose relay can cut the next request at a chosen
    // point.
    list->connection = &relayed.connection();
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 單據沒有儲存, 請再儲存."},
        {CuttingProxy::Cut::afterCommit, "連線中斷前單據已經儲存, 不會再儲存一次."},
    };
    std::size_t adjustments = 0;
    for (const auto &[cut, afterReconnect] : cases) {
        QString lost, told, quantityAgain;
        // cut is copied into the lambda because a structured binding cannot be captured by name
        // before C++20.
        ModalScript window({choose(b1, "P-B1", "綠茶", "-1"), [&, cut = cut](QWidget *) { relayed.relay.cutNext(cut); },
                            ModalScript::pressKey(Qt::Key_F2)});
        ModalScript lostMessage({readMessage(lost)});
        ModalScript toldMessage({readMessage(told)});
        std::unique_ptr<ModalScript> again;
        // Only a cut before the server expects the window back. The request never arrived, so the
        // employee must save again. After a cut past the commit, the adjustment already exists and
        // the window is not reopened.
        if (cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(std::vector<ModalScript::Step>{
                [&](QWidget *modal) { quantityAgain = qobject_cast<TStockForm *>(modal)->quantity->text(); },
                ModalScript::pressKey(Qt::Key_F2)});
        list->insertActionExecute();

        ++adjustments;
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, afterReconnect);
        if (again) {
            EXPECT_EQ(quantityAgain, "-1") << "the window came back as it was filled in";
        }
        EXPECT_EQ(storedAdjustments().size(), adjustments);
        // Each round stores exactly one -1 adjustment: b1 goes from 4 to 3 and then to 2, and the
        // list gains one row each time.
        EXPECT_EQ(storedQuantity(b1), 4 - int(adjustments));
        EXPECT_EQ(list->grid->grid().rows(), 1 + int(adjustments)) << "the stored adjustment is listed once";
    }
}

TEST_F(StockAdjustments, WithoutAWarehouseNoWindowOpens) {
    // With no branches in the client state and only the all-branches item in the list, there is no
    // warehouse to adjust.
    clientState().branchOids.clear();
    clientState().branchNames.clear();
    list->branch->clear();
    list->branch->addItem("所有");
    QString text;
    ModalScript message({readMessage(text), ModalScript::pressKey(Qt::Key_Escape)});
    list->insertActionExecute();
    EXPECT_EQ(text, "請先進入 [進階設定] 設定倉庫.");
}

TEST_F(StockAdjustments, TheSettingsListOpensOnEveryBranchWithTheLastYearsRows) {
    server->withDatabase([&](zelboDatabase &db) {
        // One adjustment is a day old and one is 400 days old; only the first falls within the
        // year the list opens on.
        addAdjustment(db, shop, a1, currentDateTime() - 86400, -2, false);
        addAdjustment(db, other, b1, currentDateTime() - 400 * 86400, 5, false);
    });
    QStringList branches, codes;
    ModalScript window({[&](QWidget *modal) {
                            auto *shown = qobject_cast<TStockListForm *>(modal);
                            ASSERT_NE(shown, nullptr);
                            for (int item = 0; item < shown->branch->count(); ++item)
                                branches << shown->branch->itemText(item);
                            // The current text is appended after the items, which is why "所有"
                            // appears both first and last in the expected list.
                            branches << shown->branch->currentText();
                            for (int row = 1; row < shown->grid->grid().rows(); ++row)
                                codes << shown->grid->grid().cell(row, 3);
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    showStockAdjustmentList(nullptr, *connection);
    EXPECT_TRUE(window.ran());
    EXPECT_EQ(branches, (QStringList{"所有", "總店", "分店", "所有"}));
    EXPECT_EQ(codes, QStringList{"P-A1"}) << "older than a year is left out";
}

TEST_F(StockAdjustments, QuantitiesAreStoredAsShownOrRefusedAndTheBranchIsChosenOnEveryBranch) {
    // With the list on all branches, the window's branch box must be enabled so that the employee
    // chooses.
    list->branch->setCurrentIndex(0);  // 所有
    for (const QuantityCase &c : quantityCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        // A case without a value must be refused. Positive values go to the second branch (index
        // 1), everything else to the first.
        const bool toOther = c.value && *c.value > 0;
        bool branchFree = false;
        ModalScript window({[&](QWidget *modal) {
                                auto *form = qobject_cast<TStockForm *>(modal);
                                ASSERT_NE(form, nullptr);
                                branchFree = form->branch->isEnabled();
                                form->branch->setCurrentIndex(toOther ? 1 : 0);
                            },
                            choose(a1, "P-A1", "烏龍茶", c.typed), ModalScript::pressKey(Qt::Key_F2), leaveUnsaved()});
        QString message;
        // The refusal script may never run. It then leaves message empty, which is what the
        // accepted cases expect.
        ModalScript refusal({readMessage(message)}, 2000);
        const std::int32_t before = storedQuantity(a1);
        const std::size_t storedBefore = storedAdjustments().size();
        list->insertActionExecute();
        EXPECT_TRUE(window.ran());
        EXPECT_TRUE(branchFree);
        if (!c.value) {
            EXPECT_EQ(message, "數量錯誤.");
            EXPECT_EQ(storedAdjustments().size(), storedBefore);
            continue;
        }
        EXPECT_EQ(message, "");
        const std::vector<Stock> stored = storedAdjustments();
        ASSERT_EQ(stored.size(), storedBefore + 1);
        EXPECT_EQ(stored.back().quantity, *c.value);
        EXPECT_EQ(stored.back().branch, toOther ? other : shop);
        // The newest adjustment is listed in row 1, and column 6 is its quantity.
        EXPECT_EQ(list->grid->grid().cell(1, 6), QString::number(*c.value)) << "the list row shows what was stored";
        // The adjustment moves a1's stock only when it was stored in the first branch; one stored
        // in the second branch leaves it unchanged.
        EXPECT_EQ(storedQuantity(a1), before + (toOther ? 0 : *c.value));
    }
}

TEST_F(StockAdjustments, TheSearchCaptionsNameThePurchaseDateAndTheBranch) {
    QStringList captions;
    for (const QLabel *label : list->searchPanel->findChildren<QLabel *>()) captions << label->text();
    EXPECT_TRUE(captions.contains("採購日期由"));
    EXPECT_TRUE(captions.contains("分店:"));
    // The branch caption reads "分店:", not "倉庫:".
    EXPECT_FALSE(captions.contains("倉庫:"));
}
