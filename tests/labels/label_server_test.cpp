// The label windows against a real server: the settings read, edited in the
// designer and stored, and the labels of a purchase order printed from the
// stored settings and products, read back from the PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "client/documents/label_requests/label_requests.h"
#include "client/documents/labels/barcode_net_form.h"
#include "client/documents/labels/barcode_start_form.h"
#include "client/documents/labels/label_settings_edit.h"
#include "client/documents/labels/order_labels.h"
#include "common/barcode/check_digits.h"
#include "common/records/record_access.h"
#include "server/app/logic/server_handlers.h"
#include "tests/labels/pdf_symbols.h"
#include "tests/server_support/test_server.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

namespace {

// Each test starts a fresh TestServer with the server handlers registered and logs in once as
// admin, so label settings and products written by one test are not seen by another.
class LabelServer : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        server = std::make_unique<TestServer>(std::vector<HandlerArea>{registerServerHandlers});
        admin = server->login();
    }

    // Reads the label settings back through the admin connection; throws if there are none, so a
    // test fails at the read instead of comparing against an empty setup.
    BarcodeSetup stored() {
        std::optional<BarcodeSetup> setup = getBarcodeSetup(*admin);
        if (!setup) throw std::runtime_error("no label settings");
        return *setup;
    }

    // A step that edits the designer's controls.
    static ModalScript::Step inDesigner(std::function<void(TBarcodeNetForm &)> edit) {
        // The static_cast holds only when this step runs while the label designer is the open
        // window; any other window would be misread.
        return [edit](QWidget *window) { edit(*static_cast<TBarcodeNetForm *>(window)); };
    }

    // The QString is captured by reference, so it must outlive the script; each test declares it
    // before the ModalScript that fills it.
    static ModalScript::Step readMessage(QString &text) {
        return [&text](QWidget *box) { text = box->findChild<QLabel *>("msg")->text(); };
    }

    // Inserts the product straight into the server's database, not through a client window, and
    // returns the oid insertRecord assigned; `marked` decides whether the product gets labels at
    // all.
    std::int32_t addProduct(const char *name, const char *barcode, bool marked) {
        Product product;
        product.name = name;
        product.barcode = barcode;
        product.description1 = "一號";
        product.description2 = "二號";
        product.printBarcode = marked;
        std::int32_t oid = 0;
        server->withDatabase([&](zelboDatabase &db) { oid = insertRecord(db, product); });
        return oid;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> admin;
};

}  // namespace

TEST_F(LabelServer, SettingsAreReadEditedAndStored) {
    BarcodeSetup first = stored();
    BarcodeSetup expected = defaultBarcodeSetup();
    // The server assigns version and oid, so they are copied from the stored record before
    // comparing it with the defaults.
    expected.version = first.version;
    expected.oid = first.oid;
    EXPECT_EQ(first, expected) << "the server's first record is the designer's initial state";

    // Escape closes the designer and stores the edited values: the checks below find col 4, page
    // size 8 and width 100 stored, a new version, and the untouched barcodeFont unchanged.
    ModalScript edit({inDesigner([](TBarcodeNetForm &form) {
                          EXPECT_TRUE(form.hasLabels()) << "shown with its preview";
                          form.col->setText("4");
                          form.pageSize->setCurrentIndex(8);
                          form.pageWidth->setText("100");
                      }),
                      ModalScript::pressKey(Qt::Key_Escape)});
    editLabelSettings(nullptr, *admin);
    ASSERT_TRUE(edit.ran());
    const BarcodeSetup second = stored();
    EXPECT_EQ(second.col, 4);
    EXPECT_EQ(second.pageSize, 8);
    EXPECT_EQ(second.pageWidth, 100);
    EXPECT_NE(second.version, first.version);
    EXPECT_EQ(second.barcodeFont, first.barcodeFont);
}

// Each case leaves one value the designer must refuse: zero rows, a top margin typed with the
// letter O, and a code holding a character that cannot be sent.
TEST_F(LabelServer, SettingsThatCannotBeStoredAreNotSent) {
    const BarcodeSetup before = stored();
    const struct {
        std::function<void(TBarcodeNetForm &)> edit;
        const char *message;
    } cases[] = {
        {[](TBarcodeNetForm &form) { form.row->setText("0"); }, "行列數量錯誤, 不能更改."},
        {[](TBarcodeNetForm &form) { form.top->setText("1O"); }, "上邊界 '1O' 不是數字."},
        {[](TBarcodeNetForm &form) { form.barcode->setText("ZELBO-😀"); }, "「條碼」有無法傳送的字元, 請更改."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        QString message;
        ModalScript edit({inDesigner(c.edit), ModalScript::pressKey(Qt::Key_Escape)});
        // The message box that follows the designer has its text read, then is closed with F4.
        ModalScript box({readMessage(message), ModalScript::pressKey(Qt::Key_F4)});
        editLabelSettings(nullptr, *admin);
        EXPECT_EQ(message, c.message);
        // Comparing with `before` checks both that nothing was stored and that the admin
        // connection still answers after the refusal.
        EXPECT_EQ(stored(), before) << "nothing stored, and the connection still answers";
    }
}

TEST_F(LabelServer, SettingsChangedMeanwhileAreNotOverwritten) {
    QString message;
    // While the designer is open, a second login stores pageNo 9, so the admin's save carries an
    // older version and must be refused instead of overwriting 9 with 2.
    ModalScript edit({inDesigner([this](TBarcodeNetForm &form) {
                          BarcodeSetup other = stored();
                          other.pageNo = 9;
                          auto colleague = server->login();
                          EXPECT_EQ(updateBarcodeSetup(*colleague, other), Ok);
                          form.pageNo->setText("2");
                      }),
                      ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript box({readMessage(message), ModalScript::pressKey(Qt::Key_F4)});
    editLabelSettings(nullptr, *admin);
    EXPECT_EQ(message, "這記錄已有其他使用者更改了, 不能更改.");
    EXPECT_EQ(stored().pageNo, 9);
}

// Only pen (4) and ink (3) yield labels, 7 in all: paper is unmarked and oid 9999 does not exist,
// neither is reported, while the ruler's code is not digits and the tape has no code, and both are
// listed in the message.
TEST_F(LabelServer, PurchaseOrderLabelsFromTheChosenCell) {
    if (const std::string missing = missingPdfTools(); !missing.empty()) GTEST_SKIP() << missing;
    BarcodeSetup setup = stored();
    setup.code = 5;  // EAN13
    setup.col = 3;
    setup.row = 2;
    ASSERT_EQ(updateBarcodeSetup(*admin, setup), Ok);
    const std::int32_t pen = addProduct("原子筆", "471000100001", true);
    const std::int32_t paper = addProduct("影印紙", "471000200002", false);
    const std::int32_t ruler = addProduct("直尺", "RULER-1", true);
    const std::int32_t ink = addProduct("墨水", "590123412345", true);
    const std::int32_t tape = addProduct("膠紙", "", true);
    const std::vector<LabelOrderLine> lines = {{pen, "4"}, {paper, "3"}, {ruler, "2"}, {9999, "1"},
                                               {tape, "5"}, {ink, "3"}};

    QTemporaryDir folder;
    const QString pdf = folder.filePath("order.pdf");
    QString skipped;
    ModalScript start({[](QWidget *window) {
        auto &form = *static_cast<TBarcodeStartForm *>(window);
        EXPECT_EQ(form.grid->columnCount(), 3);
        EXPECT_EQ(form.grid->rowCount(), 2);
        // Starts at row 0, column 2, the last cell of the first row, so the two cells before it
        // stay blank on the first sheet.
        form.gridSelectCell(0, 2);
    }});
    ModalScript box({readMessage(skipped), ModalScript::pressKey(Qt::Key_F4)});
    const OrderLabelRun run = printPurchaseOrderLabels(nullptr, *admin, lines, printToPdf(pdf));
    EXPECT_TRUE(run.printed);
    EXPECT_EQ(run.labels, 7);
    EXPECT_EQ(run.pages, 2) << "(2,0) (0,1) (1,1) (2,1) on the first sheet, (0,0) (1,0) (2,0) on the second";
    EXPECT_EQ(skipped, "下列產品的條碼不能列印:\n直尺 (RULER-1): EAN13 條碼的首字串必須是數字.\n膠紙: 沒有條碼.");

    ASSERT_EQ(pdfPageCount(pdf), 2);
    const SheetLayout layout{setup.left, setup.top, setup.cellWidth, setup.cellHeight};
    // The decoder reports all 13 digits, so the expected text is the 12-digit code with its check
    // digit appended.
    const std::string penCode = CheckSumModulo10("471000100001");
    const std::string inkCode = CheckSumModulo10("590123412345");
    EXPECT_EQ(decodeCells(renderPdfPage(pdf, 1), layout, 3, 2),
              (std::vector<std::string>{"", "", penCode, penCode, penCode, penCode}));
    EXPECT_EQ(decodeCells(renderPdfPage(pdf, 2), layout, 3, 2),
              (std::vector<std::string>{inkCode, inkCode, inkCode, "", "", ""}));
}

TEST_F(LabelServer, CancelOrNothingMarkedPrintsNothing) {
    const std::int32_t paper = addProduct("影印紙", "P-2", false);
    bool printerChosen = false;
    // The assignment inside the return records that the run reached the printer choice and also
    // returns true.
    const auto printer = [&](QPrinter &) { return printerChosen = true; };

    ModalScript cancel({ModalScript::pressKey(Qt::Key_Escape)});
    const OrderLabelRun cancelled = printPurchaseOrderLabels(nullptr, *admin, {{paper, "3"}}, printer);
    // Escape on the start form cancels before anything is planned, so the run is not started.
    EXPECT_FALSE(cancelled.started);

    ModalScript start({ModalScript::pressKey(Qt::Key_F10)});
    // F10 starts the run, but the only product is unmarked: no labels, and the printer callback is
    // never called.
    const OrderLabelRun unmarked = printPurchaseOrderLabels(nullptr, *admin, {{paper, "3"}}, printer);
    EXPECT_TRUE(unmarked.started);
    EXPECT_EQ(unmarked.labels, 0);
    EXPECT_FALSE(printerChosen);
}
