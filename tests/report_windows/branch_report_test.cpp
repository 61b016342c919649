// The warehouse, product-movement and supplier report windows against a real
// server.
#include "client/reports/core/report_dates.h"
#include "client/reports/windows/branch_report_form.h"
#include "client/reports/windows/detail_report_form.h"
#include "client/reports/windows/product_report_form.h"
#include "client/reports/windows/supplier_report_form.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/session/server_session.h"
#include "tests/client_support/cutting_proxy.h"
#include "tests/print/page_ops.h"
#include "tests/report_windows/report_window_fixture.h"
#include "tests/support/modal_script.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

class BranchReportTest : public ReportWindowTest {
protected:
    // Every test starts on the first branch, 總店, with the range day(20) to day(0), and talks
    // through the fixture's logged-in connection.
    BranchReportTest() : form(nullptr) {
        form.connection = connection.get();
        form.branch->addItems({"總店", "分店"});
        form.branch->setCurrentIndex(0);
        form.fromDate->setDate(day(20));
        form.toDate->setDate(day(0));
    }
    TBranchReportForm form;
};

// Answers the date question with `text`.
std::vector<ModalScript::Step> answerDate(const QString &text) {
    // The steps run in order on the modal that opens: the line edit named "inputText" receives the
    // text, then F4 is pressed.
    return {[text](QWidget *modal) { modal->findChild<QLineEdit *>(QStringLiteral("inputText"))->setText(text); },
            ModalScript::pressKey(Qt::Key_F4)};
}

}  // namespace

// The stock report sets kind 3 with three left columns; its last row is the total line, with 60 in
// the quantity column and 516.50 as the amount.
TEST_F(BranchReportTest, StockAndShortagesOfTheChosenWarehouse) {
    form.stockReportClick();
    EXPECT_EQ(form.reportKind, 3);
    EXPECT_EQ(form.lastLeftColumn, 3);
    const ReportTable &stock = form.table();
    ASSERT_EQ(stock.rowCount(), 5);
    EXPECT_EQ(stock.rows[4], (ReportRow{"總數 (3)", "60", "", "", "", "516.50"}));
    // The quantities stand before the name, yet line up on the right, on screen and on paper.
    const StringGridModel &shown = form.grid->grid();
    // Reads the alignment role of one column in the grid model's first data row.
    const auto alignment = [&](int column) {
        return shown.data(shown.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Column 1 (a quantity) is right-aligned even though it lies inside the left block, while
    // column 3, the name, stays left-aligned.
    EXPECT_TRUE(alignment(1) & Qt::AlignRight);
    EXPECT_TRUE(alignment(3) & Qt::AlignLeft);
    PageDocument paper;
    // The grid is printed with the form's lastLeftColumn. Grid row 0 is table row 1, because the
    // table's row 0 is the header, so the text of stock.rows[1][1] is looked up on page 0.
    printGridRows(paper, 50, 150, shown, GridPrintStyle{form.grid->font(), form.lastLeftColumn});
    const TextOp *quantity = findText(paper.page(0), QString::fromStdString(stock.rows[1][1]));
    ASSERT_NE(quantity, nullptr);
    EXPECT_TRUE(quantity->flags & Qt::AlignRight);

    // The shortage report widens the left block to four columns; only A001 is short, by 10.
    form.lackProductReportClick();
    EXPECT_EQ(form.lastLeftColumn, 4);
    EXPECT_EQ(form.table().rows, (std::vector<ReportRow>{{"貨品編號", "缺數量", "入數量", "貨品名稱"},
                                                         {"A001", "10", "", "烏龍茶"},
                                                         {"總數 (1)", "10", "", ""}}));
}

TEST_F(BranchReportTest, AReportWhoseReplyIsLostLeavesNoEarlierRowsOnScreen) {
    // A second session goes through the relay on the server's port, so the relay can drop a single
    // reply while the server still handles the request.
    CuttingProxy relay(server.port());
    ServerSession session{ConnectOptions{1, std::chrono::milliseconds(10)}};
    ASSERT_EQ(session.login(relay.address(), {"ADMIN", server.adminPassword(), 0}).status, LoginStatus::accepted);
    form.connection = &session.connection();
    form.stockReportClick();
    // More than the header and the total must be on screen first, so the empty grid after the
    // failure shows that those rows were cleared.
    ASSERT_GT(form.table().rowCount(), 2);

    // Another warehouse and the sales report: the server answers, the reply is lost.
    form.branch->setCurrentIndex(1);
    relay.cutNext(CuttingProxy::Cut::afterCommit);
    const QString shown = nextMessage([&] { form.soAmountButtonClick(); });
    EXPECT_EQ(shown, "無法連線, 請從新連線.");
    // After the lost reply the table keeps one row, and the grid shows a single empty cell instead
    // of the earlier stock rows.
    EXPECT_EQ(form.table().rowCount(), 1);
    EXPECT_EQ(form.grid->grid().rows(), 1);
    EXPECT_EQ(form.grid->grid().cell(0, 0), "");
    // Exactly one reply was cut: the stock report before the cut went through whole.
    EXPECT_EQ(relay.cuts(), 1);
}

TEST_F(BranchReportTest, SalesDrillDownOpensTheDetailOfTheClickedProduct) {
    form.soAmountButtonClick();
    EXPECT_FALSE(form.hint->isHidden());
    const ReportTable &sales = form.table();
    // Data rows start at 1. greenTeaRow stays -1 when 綠茶 is missing, which the ASSERT then
    // catches.
    int greenTeaRow = -1;
    for (int r = 1; r < sales.rowCount(); ++r)
        if (sales.rows[static_cast<std::size_t>(r)][1] == "綠茶") greenTeaRow = r;
    ASSERT_GT(greenTeaRow, 0);

    QString caption, title;
    ReportTable detail;
    // The script is armed before the double-click. It reads the detail window's caption, title
    // label and table while the window is modal, then closes it with Escape.
    ModalScript script({[&](QWidget *modal) {
                            auto *window = qobject_cast<TDetailReportForm *>(modal);
                            ASSERT_TRUE(window);
                            caption = window->windowTitle();
                            title = window->title->text();
                            detail = window->table();
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    // Table row greenTeaRow is grid row greenTeaRow - 1, because the grid has no header row.
    emit form.grid->doubleClicked(form.grid->grid().index(greenTeaRow - 1, 2));
    ASSERT_TRUE(script.ran());
    // The caption joins the chosen branch, the product and 出貨報表, and the title shows the form's
    // own date range.
    EXPECT_EQ(caption, "總店 綠茶 出貨報表");
    EXPECT_EQ(title, "由 " + shortDate(day(20)) + " 至 " + shortDate(day(0)));
    ASSERT_EQ(detail.rowCount(), 4);
    EXPECT_EQ(detail.rows[1][1], "SA1");
    EXPECT_EQ(detail.rows[2][1], "SA3");
    // Header, the two sales SA1 and SA3, then the total row.
    EXPECT_EQ(detail.rows[3], (ReportRow{"總數", "2", "", "2", "9", "18"}));
}

TEST_F(BranchReportTest, IdleStockSinceTheDateTyped) {
    // The answer is scripted before the click, because the click itself opens the date question.
    ModalScript question(answerDate(shortDate(day(4))));
    form.noActionButtonClick();
    ASSERT_TRUE(question.ran());
    EXPECT_EQ(form.windowTitle(), "無交易貨品報表");
    EXPECT_EQ(form.reportKind, 9);
    // The idle-stock report is kind 9, and its subtitle carries the date that was typed.
    EXPECT_EQ(form.subtitle, "日期: " + shortDate(day(4)));
    // Only the coffee has not moved since then; it never moved at all.
    EXPECT_EQ(form.table().rows, (std::vector<ReportRow>{{"貨品類別", "貨品名稱", "最近交易日", "數量", "金額"},
                                                         {"BLANK", "咖啡", "", "7", "10.50"},
                                                         {"總數", "1", "", "7", "10.50"}}));
}

// Three scripts in order: the bad date is typed, the complaint is read and dismissed, and the
// repeated question is cancelled with Escape.
TEST_F(BranchReportTest, UnreadableDateAsksAgainAndCancelLeavesTheWindowAsItWas) {
    form.stockReportClick();
    const ReportTable before = form.table();
    ModalScript badDate(answerDate("not a date"));
    QString complaint;
    ModalScript message({readLabels(complaint), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript cancel({ModalScript::pressKey(Qt::Key_Escape)});
    form.noActionButtonClick();
    EXPECT_TRUE(badDate.ran());
    EXPECT_TRUE(complaint.contains("日期不正確")) << complaint.toStdString();
    EXPECT_TRUE(cancel.ran());
    // Title, kind, left columns and rows all stay those of the stock report shown before.
    EXPECT_EQ(form.windowTitle(), "存貨報表");
    EXPECT_EQ(form.reportKind, 3);
    EXPECT_EQ(form.lastLeftColumn, 3);
    EXPECT_EQ(form.table().rows, before.rows);
}

TEST_F(ReportWindowTest, MovementBalancesHoldForAPastEndDate) {
    // The movement form is built on the base fixture alone, with oolong chosen at 總店.
    TProductReportForm movements(nullptr);
    movements.connection = connection.get();
    movements.branch->addItems({"總店", "分店"});
    movements.branch->setCurrentIndex(0);
    movements.productOid = oolong;
    movements.fromDate->setDate(day(20));
    movements.toDate->setDate(day(4));
    movements.queryButtonClick();
    // 50 now at 總店, 20 came in after the end date: 30 then.
    const ReportTable &table = movements.table();
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.rows[1][1], "入貨");
    // Column 4 of the last movement row is 30, the balance on the end date, reached from 35 by the
    // shipment of 5.
    EXPECT_EQ(table.rows[1][3], "30");
    EXPECT_EQ(table.rows[1][4], "35");
    EXPECT_EQ(table.rows[2][1], "出貨");
    EXPECT_EQ(table.rows[2][3], "-5");
    EXPECT_EQ(table.rows[2][4], "30");

    movements.toDate->setDate(day(0));
    movements.queryButtonClick();
    // With the end date moved to day(0), the closing balance is the current stock of 50.
    EXPECT_EQ(movements.table().rows.back()[4], "50");
}

// With no productOid set, the query only shows the message.
TEST_F(ReportWindowTest, ProductReportWithoutAProductSendsNothing) {
    TProductReportForm movements(nullptr);
    movements.connection = connection.get();
    EXPECT_TRUE(nextMessage([&] { movements.queryButtonClick(); }).contains("請先選擇貨品."));
}

// showSupplierReport opens its window modally with the rows already shown, so the script reads
// them before Escape closes it.
TEST_F(ReportWindowTest, SupplierReportOpenedForOneSupplierShowsItAtOnce) {
    ReportTable shown;
    QString name;
    ModalScript script({[&](QWidget *modal) {
                            auto *report = qobject_cast<TSupplierReportForm *>(modal);
                            ASSERT_TRUE(report);
                            shown = report->table();
                            name = report->name->text();
                        },
                        ModalScript::pressKey(Qt::Key_Escape)});
    showSupplierReport(nullptr, connection.get(), supplier, "供應商甲");
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(name, "供應商甲");
    // Both purchases of the oolong lie in the last 30 days.
    ASSERT_EQ(shown.rowCount(), 3);
    EXPECT_EQ(shown.rows[1], (ReportRow{"A001", "烏龍茶", "8", "50", "400", "55", "5"}));
    EXPECT_EQ(shown.rows[2][0], "總數 (1):");

    // A form with no supplier chosen only warns.
    TSupplierReportForm unchosen(nullptr);
    unchosen.connection = connection.get();
    EXPECT_TRUE(nextMessage([&] { unchosen.queryButtonClick(); }).contains("請先選擇供應商."));
}
