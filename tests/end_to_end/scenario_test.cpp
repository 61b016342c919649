// A shop set up from nothing with the real QuilloServer program and the
// client's own windows, driven through their controls and keys as an
// employee would: log in, branches and categories in the settings window,
// a supplier, a customer and a product, a purchase order, a transfer and a
// sale with scanned barcodes, the stock report printed to PDF, a label sheet printed to
// PDF, a staff message. Then a second connection
// checks what the server holds, and the PDFs are read back. Saves cut off by
// a relay between client and server (a supplier, a stock take) are stored
// once.
//
// QUILLO_SCENARIO_FOLDER names a folder for the server's files, kept
// afterwards; without it a temporary folder is used and removed.
// QUILLO_SCREENSHOTS names a folder where the main windows are saved as
// pictures while they are open (scripts/screenshots.sh).
#include "client/app/module_registrations.h"
#include "client/documents/label_requests/label_requests.h"
#include "client/documents/labels/barcode_net_form.h"
#include "client/documents/stocktake/stock_take_form.h"
#include "client/reports/windows/report_form.h"
#include "client/shell/lists/list_window.h"
#include "client/shell/listlogic/search_condition.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/productlogic/product_requests.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/net_address.h"
#include "common/wire/category_forms.h"
#include "common/wire/document_forms.h"
#include "common/wire/employee_forms.h"
#include "common/wire/partner_forms.h"
#include "tests/client_support/cutting_proxy.h"
#include "tests/end_to_end/server_program.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/server_support/test_server.h"
#include "tests/support/script_steps.h"
#include "tests/support/test_application.h"
#include "tests/tools/tool_runner.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

using Step = ModalScript::Step;
using Steps = std::vector<Step>;

const std::string adminPassword = "KTRVO";
const QString productBarcode = "4710001234567";

// The window the button of the current one opens, driven by `steps`.
Step viaButton(const QString &button, Steps steps) {
    return [button, steps](QWidget *window) {
        EXPECT_TRUE(driveNextWindow([&] { clickOn(window, button); }, steps)) << button.toStdString();
    };
}

Step pickFirst(const QString &combo) {
    return [combo](QWidget *window) {
        auto *box = window->findChild<QComboBox *>(combo);
        ASSERT_NE(box, nullptr) << combo.toStdString();
        ASSERT_GT(box->count(), 0) << combo.toStdString();
        box->setCurrentIndex(0);
    };
}

// With QUILLO_SCREENSHOTS set, the window as it looks now is saved there.
void saveShot(QWidget *window, const QString &name) {
    if (const char *folder = std::getenv("QUILLO_SCREENSHOTS")) {
        EXPECT_TRUE(window->grab().save(QString("%1/%2.png").arg(folder, name))) << name.toStdString();
    }
}

Step shot(const QString &name) {
    return [name](QWidget *window) { saveShot(window, name); };
}

// A list window closed with Esc.
const Step leave = pressKey(Qt::Key_Escape);

// F2 in a list: the record dialog filled by `fill` and saved with F2; no
// message may follow (a refusal).
Step newRecord(Steps fill) {
    return [fill](QWidget *list) {
        QString refusal;
        std::unique_ptr<ModalScript> message;
        Steps steps = fill;
        // Made last, so that it waits for what comes after the save.
        steps.push_back([&](QWidget *) { message = std::make_unique<ModalScript>(Steps{readMessage(refusal)}, 3000); });
        steps.push_back(pressKey(Qt::Key_F2));
        EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(list, Qt::Key_F2); }, steps)) << "new record";
        EXPECT_EQ(refusal, "");
    };
}

// Runs the steps when the window is shown once more, then closes it if
// they left it open.
class ShownAgain : public QObject {
public:
    ShownAgain(QWidget *window, Steps steps) : window_(window), steps_(std::move(steps)) {
        window->installEventFilter(this);
    }
    bool ran() const { return ran_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run() {
        ran_ = true;
        for (const Step &step : steps_) {
            if (!window_ || !window_->isVisible()) break;
            step(window_);
        }
        if (window_ && window_->isVisible()) window_->close();
    }

    QPointer<QWidget> window_;
    Steps steps_;
    bool queued_ = false;
    bool ran_ = false;
};

// F2 in a document list: the document entered by `entry` and saved with F2;
// the saved document is shown once more, read-only, and `view` runs on it.
Step newDocument(Steps entry, Steps view) {
    return [entry, view](QWidget *list) {
        std::unique_ptr<ShownAgain> shown;
        std::unique_ptr<ModalScript> message;
        QString refusal;
        Steps steps = entry;
        steps.push_back([&](QWidget *window) {
            // Shown again, the document was stored: no refusal is coming, and
            // the windows `view` opens are its own.
            Steps shownSteps{[&](QWidget *) { message.reset(); }};
            shownSteps.insert(shownSteps.end(), view.begin(), view.end());
            shown = std::make_unique<ShownAgain>(window, shownSteps);
            message = std::make_unique<ModalScript>(Steps{readMessage(refusal)}, 3000);
        });
        steps.push_back(pressKey(Qt::Key_F2));
        EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(list, Qt::Key_F2); }, steps)) << "new document";
        EXPECT_EQ(refusal, "");
        EXPECT_TRUE(shown && shown->ran()) << "the saved document was not shown again";
    };
}

// The barcode scanned into a document window's barcode box, once a unit.
Step scan(const QString &code, int units) {
    return [code, units](QWidget *window) {
        auto *box = window->findChild<QLineEdit *>("barcode");
        ASSERT_NE(box, nullptr);
        for (int unit = 0; unit < units; ++unit) {
            box->setText(code);
            QTest::keyClick(box, Qt::Key_Return);
        }
    };
}

// A row of a picker list chosen with a double click.
Step pickRow(int row) {
    return [row](QWidget *window) {
        auto &list = *static_cast<ListWindow *>(window);
        list.grid->selectGridRow(row);
        list.gridDblClick();
    };
}

Step pick(const QString &combo, const QString &item) {
    return [combo, item](QWidget *window) {
        auto *box = window->findChild<QComboBox *>(combo);
        ASSERT_NE(box, nullptr) << combo.toStdString();
        const int found = box->findText(item);
        ASSERT_GE(found, 0) << item.toStdString();
        box->setCurrentIndex(found);
    };
}

Step readEditText(const QString &name, QString &into) {
    return [name, &into](QWidget *window) { into = window->findChild<QLineEdit *>(name)->text(); };
}

// Remembers the oid of the list row whose column holds the text.
Step oidOfRow(int column, const QString &text, std::int32_t &oid) {
    return [column, text, &oid](QWidget *window) {
        auto &list = *static_cast<ListWindow *>(window);
        for (int row = 1; row < list.grid->grid().rows(); ++row)
            if (list.cellText(row, column) == text) oid = list.rowOid(row);
        EXPECT_GT(oid, 0) << text.toStdString() << " not listed";
    };
}

// The save dialog of "存成 PDF", answered with the path typed into its name
// box, as an employee would. (QFileDialog::selectFile leaves that box alone
// while it has the focus, which the dialog gets sooner or later.)
Step saveAs(const QString &path) {
    return [path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// The PDF's text as a customer copying it gets it; with QUILLO_SCREENSHOTS
// set, its pages are also kept there as pictures ("paper-<name>-<page>.png"),
// to be looked at as the customer sees them.
std::string pdfText(const QString &pdf) {
    if (const char *folder = std::getenv("QUILLO_SCREENSHOTS")) {
        const QString pages = QString("%1/paper-%2").arg(folder, QFileInfo(pdf).baseName());
        runTool({"pdftoppm", "-r", "80", "-png", pdf.toStdString(), pages.toStdString()});
    }
    return runTool({"pdftotext", "-layout", pdf.toStdString(), "-"}).output;
}

// A document shown after its save, printed to PDF from its print preview.
Step printDocument(const QString &pdf) {
    return viaButton("printButton", {viaButton("pdfButton", {saveAs(pdf)}), leave});
}

// The sale's print without a delivery-note template: the reason is said on
// screen first, then the order goes to the print preview and to PDF.
Step printSaleWithoutTemplate(const QString &pdf, QString &notice) {
    return [pdf, &notice](QWidget *window) {
        // The preview's script is armed only once the notice is up: two
        // scripts waiting at once would race for the notice.
        std::unique_ptr<ModalScript> preview;
        const Step armPreview = [&](QWidget *) {
            preview = std::make_unique<ModalScript>(Steps{viaButton("pdfButton", {saveAs(pdf)}), leave}, 20000);
        };
        ModalScript message({armPreview, readMessage(notice)}, 20000);
        clickOn(window, "printButton");
        EXPECT_TRUE(message.ran());
        EXPECT_TRUE(preview && preview->ran() && !preview->leftOpen());
    };
}

// The line of the text that holds `part`.
std::string lineWith(const std::string &text, const std::string &part) {
    const std::size_t found = text.find(part);
    if (found == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', found);
    const std::size_t end = text.find('\n', found);
    return text.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The barcodes zbarimg reads on the first page of the PDF.
std::string pdfBarcodes(const QString &pdf, const QTemporaryDir &scratch) {
    const QString page = scratch.filePath("labels");
    runTool({"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf.toStdString(),
             page.toStdString()});
    return runTool({"zbarimg", "--quiet", "--raw", "--nodbus", (page + ".png").toStdString()}).output;
}

// The control (an action, else a widget) of the window is enabled or not.
Step expectEnabled(const QString &name, bool enabled) {
    return [name, enabled](QWidget *window) {
        if (auto *action = window->findChild<QAction *>(name)) {
            EXPECT_EQ(action->isEnabled(), enabled) << name.toStdString() << " in " << window->windowTitle().toStdString();
        } else if (auto *widget = window->findChild<QWidget *>(name)) {
            EXPECT_EQ(widget->isEnabled(), enabled) << name.toStdString() << " in " << window->windowTitle().toStdString();
        } else {
            ADD_FAILURE() << name.toStdString() << " not found in " << window->windowTitle().toStdString();
        }
    };
}

// The selected item of the window's combo.
Step expectSelected(const QString &combo, const QString &item) {
    return [combo, item](QWidget *window) {
        auto *box = window->findChild<QComboBox *>(combo);
        ASSERT_NE(box, nullptr) << combo.toStdString();
        EXPECT_EQ(box->currentText(), item) << combo.toStdString();
    };
}

std::vector<std::string> names(const std::vector<CodeRow> &rows) {
    std::vector<std::string> listed;
    for (const CodeRow &row : rows) listed.push_back(row.name);
    return listed;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *tool : {"pdftotext", "pdftoppm", "zbarimg"})
            if (!toolAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
        testApplication();
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        clientState() = ClientState{};
        registerModuleWindows();
        if (const char *kept = std::getenv("QUILLO_SCENARIO_FOLDER")) {
            serverFolder = kept;
            std::filesystem::create_directories(serverFolder);
        } else {
            serverFolder = scratch.filePath("server").toStdString();
            std::filesystem::create_directories(serverFolder);
        }
        server = std::make_unique<ServerProgram>(QUILLO_SERVER_PROGRAM, serverFolder, adminPassword);
        // A window no step expected would wait for ever: the scenario fails
        // instead, closing whatever is open.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the scenario is stuck";
            QTimer *closer = new QTimer(qApp);
            QObject::connect(closer, &QTimer::timeout, [] {
                if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
            });
            closer->start(100);
        });
        watchdog.start(std::chrono::minutes(4));
    }
    void TearDown() override { clearModuleRegistry(); }

    QTimer watchdog;
    QTemporaryDir scratch;
    std::filesystem::path serverFolder;
    std::unique_ptr<ServerProgram> server;
    ClientFolder client;
};

TEST_F(EndToEnd, AShopIsSetUpItsPapersPrintedAndAMessageSent) {
    // The first start: no clientLogin.cfg, the server from the command line,
    // the dialog offering ADMIN and the first password.
    MainFormOptions options = client.options();
    options.server = parseNetAddress(server->address());
    options.firstPassword = adminPassword;
    TMainForm form(options);
    {
        ModalScript login({ModalScript::pressKey(Qt::Key_F2)}, 60000);
        runLogin(form);
    }
    ASSERT_TRUE(form.isVisible()) << server->log().toStdString();
    ASSERT_TRUE(form.settingAction->isEnabled());
    saveShot(&form, "main-window");

    // 進階設定: two branches, a product category and a customer category.
    const auto addBranch = [](const QString &id, const QString &name) {
        return newRecord({setText("id", id), setText("name", name)});
    };
    const auto addCategory = [](const QString &name) { return newRecord({setText("name", name)}); };
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F8); },
                                {viaButton("branchButton", {addBranch("N1", "北區倉"), addBranch("S1", "南區倉"), shot("branches"), leave}),
                                 viaButton("productCategoryButton", {addCategory("文具"), leave}),
                                 viaButton("customerCategoryButton", {addCategory("零售"), leave}),
                                 shot("settings"), leave}));
    EXPECT_EQ(clientState().branchNames, (std::vector<std::string>{"北區倉", "南區倉"}));

    // A supplier (F7), a customer (F6) and a product (F5).
    std::int32_t supplierOid = 0, customerOid = 0, productOid = 0;
    EXPECT_TRUE(driveNextWindow(
        [&] { pressKeyOn(&form, Qt::Key_F7); },
        {newRecord({setText("name", "大華文具有限公司"), setText("id", "S001")}),
         oidOfRow(2, "大華文具有限公司", supplierOid), leave}));
    EXPECT_TRUE(driveNextWindow(
        [&] { pressKeyOn(&form, Qt::Key_F6); },
        {newRecord({pickFirst("category"), setText("name", "陳大文"), setText("id", "C001")}),
         oidOfRow(3, "陳大文", customerOid), leave}));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F5); },
                                {newRecord({pickFirst("category"), setText("id", "P001"),
                                            setText("barcode", productBarcode), setText("name", "原子筆"),
                                            setText("purchaseCost", "3.5"),
                                            [](QWidget *w) { w->findChild<QCheckBox *>("printBarcode")->setChecked(true); }}),
                                 oidOfRow(3, "原子筆", productOid), shot("products"), leave}));

    // A purchase order (F2) of 12 pens from the supplier into the first
    // branch, scanned one by one; then a transfer (F4) of 4 of them to the
    // second branch.
    QString orderNumber, transferNumber, saleCustomer;
    const QString orderPdf = scratch.filePath("purchase-order.pdf");
    const QString transferPdf = scratch.filePath("transfer.pdf");
    const QString salePdf = scratch.filePath("sales-order.pdf");
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F2); },
                                {newDocument({viaButton("searchButton", {pickRow(1)}), scan(productBarcode, 12)},
                                             {readEditText("id", orderNumber), shot("purchase-order"),
                                              printDocument(orderPdf), leave}),
                                 shot("purchase-orders"), leave}));
    EXPECT_FALSE(orderNumber.isEmpty());
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F4); },
                                {newDocument({pick("to", "南區倉"), scan(productBarcode, 4)},
                                             {readEditText("id", transferNumber), printDocument(transferPdf), leave}),
                                 leave}));
    EXPECT_FALSE(transferNumber.isEmpty());

    // A sale (F3) of 3 pens from the first branch to the customer, chosen
    // with 尋找.
    QString saleNumber, saleNotice;
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F3); },
                                {newDocument({viaButton("searchButton", {pickRow(1)}), scan(productBarcode, 3)},
                                             {readEditText("id", saleNumber), readEditText("customer", saleCustomer),
                                              shot("sales-order"), printSaleWithoutTemplate(salePdf, saleNotice), leave}),
                                 leave}));
    EXPECT_FALSE(saleNumber.isEmpty());
    EXPECT_EQ(saleNotice, "找不到送貨單範本 delivery.xls, 改為列印出貨單.");
    EXPECT_EQ(saleCustomer, "陳大文");

    // The printed documents, read back: nothing of the windows is cut off, the
    // totals included (12 pens at 3.50, the sale's 3 at their cost).
    const std::string orderText = pdfText(orderPdf);
    EXPECT_NE(orderText.find("大華文具有限公司"), std::string::npos) << orderText;
    EXPECT_TRUE(std::regex_search(lineWith(orderText, "總額:"), std::regex("總額: +42(\\.00)?( |$)"))) << orderText;
    EXPECT_TRUE(std::regex_search(lineWith(pdfText(salePdf), "總額:"), std::regex("總額: +[0-9]"))) << pdfText(salePdf);
    const std::string transferText = pdfText(transferPdf);
    EXPECT_NE(transferText.find(transferNumber.toStdString()), std::string::npos) << transferText;
    EXPECT_NE(lineWith(transferText, "原子筆").find("4"), std::string::npos) << transferText;

    // The company stock report, printed to PDF from the print preview.
    const QString reportPdf = scratch.filePath("stock.pdf");
    int reportRows = 0;
    EXPECT_TRUE(driveNextWindow(
        [&] { pressKeyOn(&form, Qt::Key_F8); },
        {viaButton("reportButton",
                   {[&](QWidget *window) {
                        auto &report = *static_cast<TReportForm *>(window);
                        clickOn(window, "stockReport");
                        reportRows = report.table().rowCount();
                    },
                    shot("company-report"),
                    viaButton("printButton", {shot("print-preview"), viaButton("pdfButton", {saveAs(reportPdf)}), leave}),
                    leave}),
         leave}));
    EXPECT_GE(reportRows, 3) << "a title row, the pen and the totals";
    const std::string reportText = pdfText(reportPdf);
    EXPECT_NE(reportText.find("存貨報表"), std::string::npos) << reportText;
    // Category, name, quantity and value at cost: 12 - 3 pens at 3.50.
    EXPECT_TRUE(std::regex_match(lineWith(reportText, "原子筆"), std::regex("文具 +原子筆 +9 +31\\.50? *"))) << reportText;

    // A label sheet of the product's barcode, printed to PDF from the label
    // designer; its settings are stored as it closes.
    const QString labelPdf = scratch.filePath("labels.pdf");
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F8); },
                                {viaButton("barcodeButton",
                                           {[&](QWidget *window) {
                                                auto &designer = *static_cast<TBarcodeNetForm *>(window);
                                                designer.barcode->setText(productBarcode);
                                                designer.string1->setText("原子筆");
                                                clickOn(window, "refresh");
                                                // In place of the system's print dialog: a PDF.
                                                designer.choosePrinter = [&](QPrinter &printer) {
                                                    printer.setOutputFormat(QPrinter::PdfFormat);
                                                    printer.setOutputFileName(labelPdf);
                                                    return true;
                                                };
                                                clickOn(window, "printButton");
                                            },
                                            shot("label-designer"), leave}),
                                 leave}));
    EXPECT_NE(pdfBarcodes(labelPdf, scratch).find(productBarcode.toStdString()), std::string::npos);
    EXPECT_NE(pdfText(labelPdf).find("原子筆"), std::string::npos);

    // A staff message to everybody (F9, 加入 F2).
    std::int32_t messageOid = 0;
    EXPECT_TRUE(driveNextWindow(
        [&] { pressKeyOn(&form, Qt::Key_F9); },
        {newRecord({[](QWidget *w) { w->findChild<QPlainTextEdit *>("message")->setPlainText("明天盤點北區倉."); }}),
         [&](QWidget *window) { messageOid = static_cast<ListWindow *>(window)->rowOid(1); },
         shot("staff-messages"), leave}));

    // What the server holds, seen by a second connection.
    WWWconnection second;
    std::string error;
    ASSERT_TRUE(second.connectToServer(server->address(), ConnectOptions{1, std::chrono::milliseconds(0)}, error));
    ASSERT_GE(sendLogin(second, "ADMIN", adminPassword).status, 0);
    EXPECT_EQ(names(listCodeRows(second, "Branch")), (std::vector<std::string>{"北區倉", "南區倉"}));
    EXPECT_EQ(names(listCodeRows(second, "ProductCategory")), std::vector<std::string>{"文具"});
    EXPECT_EQ(names(listCodeRows(second, "CustomerCategory")), std::vector<std::string>{"零售"});
    const auto supplier = getMasterRecord(second, "Supplier", supplierOid, WireForm<Supplier>{packSupplier, unpackSupplier});
    ASSERT_TRUE(supplier);
    EXPECT_EQ(supplier->name, "大華文具有限公司");
    const auto customer = getMasterRecord(second, "Customer", customerOid, WireForm<Customer>{packCustomer, unpackCustomer});
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->name, "陳大文");
    const auto product = getProduct(second, productOid);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->product.name, "原子筆");
    EXPECT_EQ(product->product.barcode, productBarcode.toStdString());
    EXPECT_FLOAT_EQ(product->product.purchaseCost, 3.5f);
    EXPECT_TRUE(product->product.printBarcode);
    EXPECT_EQ(product->branchNames, (std::vector<std::string>{"北區倉", "南區倉"}));
    EXPECT_EQ(product->product.quantity, 9);
    ASSERT_EQ(product->product.branchInfos.size(), 2u);
    EXPECT_EQ(product->product.branchInfos[0].quantity, 5);
    EXPECT_EQ(product->product.branchInfos[1].quantity, 4);
    const auto labels = getBarcodeSetup(second);
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->barcode, productBarcode.toStdString());
    const auto message = getMasterRecord(second, "EmpMsg", messageOid, WireForm<EmpMsg>{packEmpMsg, unpackEmpMsg});
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, "明天盤點北區倉.");
    EXPECT_EQ(message->from, clientState().currentEmployee.oid);

    sendLogout(second);
    form.close();
    EXPECT_EQ(server->stop(), 0) << server->log().toStdString();
}

TEST_F(EndToEnd, AClerkWithAHomeBranchWorksThroughEveryModule) {
    // The shop as the administrator left it: two branches, a supplier, a
    // product, and a clerk of the second branch who may enter purchase
    // orders, sales and transfers but change or cancel nothing.
    WWWconnection admin;
    std::string error;
    ASSERT_TRUE(admin.connectToServer(server->address(), ConnectOptions{1, std::chrono::milliseconds(0)}, error));
    ASSERT_GE(sendLogin(admin, "ADMIN", adminPassword).status, 0);
    const auto addBranch = [&](const std::string &id, const std::string &name) {
        Branch branch;
        branch.id = id;
        branch.name = name;
        branch.po = branch.so = branch.shift = id;
        return insertMasterRecord(admin, "Branch", branch, WireForm<Branch>{packBranch, unpackBranch}, "分店");
    };
    const std::int32_t north = addBranch("N", "北區倉");
    const std::int32_t south = addBranch("S", "南區倉");
    Supplier stationer;
    stationer.id = "S001";
    stationer.name = "大華文具有限公司";
    ASSERT_GE(insertMasterRecord(admin, "Supplier", stationer, WireForm<Supplier>{packSupplier, unpackSupplier}, "供應商"), 0);
    const std::int32_t stationery = insertProductCategory(admin, "文具").status;
    ASSERT_GE(stationery, 0);
    Product pen;
    pen.category = stationery;
    pen.id = "P001";
    pen.name = "原子筆";
    pen.barcode = productBarcode.toStdString();
    pen.purchaseCost = 3.5f;
    const std::int32_t productOid = insertProduct(admin, pen, {{north, 0, 0}, {south, 0, 0}}).status;
    ASSERT_GE(productOid, 0);
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "陳小明";
    clerk.password = "PW";
    clerk.branch = south;
    clerk.permission = 0xFF;          // every module
    clerk.insertPermission = 0b111;   // purchase orders, sales, transfers
    const std::int32_t clerkOid =
        insertMasterRecord(admin, "Employee", clerk, WireForm<Employee>{packEmployee, unpackEmployee}, "員工");
    ASSERT_GE(clerkOid, 0);

    MainFormOptions options = client.options();
    options.server = parseNetAddress(server->address());
    TMainForm form(options);
    {
        ModalScript login({setEdit("id", "CLERK"), setEdit("password", "PW"), ModalScript::pressKey(Qt::Key_F2)}, 60000);
        runLogin(form);
    }
    ASSERT_TRUE(form.isVisible()) << server->log().toStdString();
    EXPECT_EQ(clientState().currentEmployee.oid, clerkOid);

    // Each document list opens on the clerk's own branch; 12 pens come in,
    // 4 go to the other branch and 3 are sold.
    const Steps documentRights = {expectSelected("branch", "南區倉"), expectEnabled("insertAction", true),
                                  expectEnabled("deleteAction", false)};
    QString orderNumber, transferNumber, saleNumber;
    Steps purchases = documentRights;
    purchases.push_back(newDocument({viaButton("searchButton", {pickRow(1)}), scan(productBarcode, 12)},
                                    {readEditText("id", orderNumber), leave}));
    purchases.push_back(leave);
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F2); }, purchases));
    Steps transfers = documentRights;
    transfers.push_back(newDocument({pick("to", "北區倉"), scan(productBarcode, 4)}, {readEditText("id", transferNumber), leave}));
    transfers.push_back(leave);
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F4); }, transfers));
    Steps sales = documentRights;
    sales.push_back(newDocument({scan(productBarcode, 3)}, {readEditText("id", saleNumber), leave}));
    sales.push_back(leave);
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F3); }, sales));
    EXPECT_EQ(orderNumber.left(1), "S");
    EXPECT_EQ(transferNumber.left(1), "S");
    EXPECT_EQ(saleNumber.left(1), "S");

    // The other modules open; what the clerk may not do is greyed out.
    const Steps noChanges = {expectEnabled("insertAction", false), expectEnabled("updateAction", false),
                             expectEnabled("deleteAction", false), leave};
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F5); }, noChanges));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F6); }, noChanges));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F7); }, noChanges));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F8); }, {leave}));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F9); }, {leave}));
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F10); }, {expectSelected("branch", "南區倉"), leave}));
    EXPECT_TRUE(form.isVisible()) << "the client is still running";

    const auto product = getProduct(admin, productOid);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->product.quantity, 9);
    ASSERT_EQ(product->product.branchInfos.size(), 2u);
    EXPECT_EQ(product->product.branchInfos[0].quantity, 4) << "北區倉";
    EXPECT_EQ(product->product.branchInfos[1].quantity, 5) << "南區倉";

    sendLogout(admin);
    form.close();
    EXPECT_EQ(server->stop(), 0) << server->log().toStdString();
}

// The client reaches the server through a relay that loses the reply of a
// save after the server stored it: the supplier dialog's insert and the
// stock take's first adjustment. Each window logs in again by itself, finds
// its save stored and says so; nothing is stored twice.
TEST_F(EndToEnd, SavesWhoseReplyIsLostAreStoredOnce) {
    WWWconnection admin;
    std::string error;
    ASSERT_TRUE(admin.connectToServer(server->address(), ConnectOptions{1, std::chrono::milliseconds(0)}, error));
    ASSERT_GE(sendLogin(admin, "ADMIN", adminPassword).status, 0);
    Branch north;
    north.id = "N";
    north.name = "北區倉";
    north.po = north.so = north.shift = "N";
    const std::int32_t branch = insertMasterRecord(admin, "Branch", north, WireForm<Branch>{packBranch, unpackBranch}, "分店");
    ASSERT_GE(branch, 0);
    const std::int32_t stationery = insertProductCategory(admin, "文具").status;
    Product pen;
    pen.category = stationery;
    pen.id = "P001";
    pen.name = "原子筆";
    pen.barcode = productBarcode.toStdString();
    const std::int32_t productOid = insertProduct(admin, pen, {{branch, 0, 0}}).status;
    ASSERT_GE(productOid, 0);
    Stock delivered;
    delivered.transDate = currentDateTime();
    delivered.branch = branch;
    delivered.product = productOid;
    delivered.quantity = 10;
    ASSERT_GE(insertMasterRecord(admin, "Stock", delivered, WireForm<Stock>{packStock, unpackStock}, "庫存調整"), 0);

    CuttingProxy relay(server->port());
    MainFormOptions options = client.options();
    options.server = parseNetAddress(relay.address());
    TMainForm form(options);
    {
        ModalScript login({setEdit("id", "ADMIN"), setEdit("password", QString::fromStdString(adminPassword)),
                           ModalScript::pressKey(Qt::Key_F2)},
                          60000);
        runLogin(form);
    }
    ASSERT_TRUE(form.isVisible()) << server->log().toStdString();

    // The messages after a save cut off, waited for once the window is open.
    QString supplierLost, supplierTold, takeLost, takeTold;
    std::unique_ptr<ModalScript> lostMessage, toldMessage, question;
    const auto cutAndExpect = [&](QString &lost, QString &told) {
        return [&](QWidget *) {
            lostMessage = std::make_unique<ModalScript>(Steps{readMessage(lost)}, 20000);
            toldMessage = std::make_unique<ModalScript>(Steps{readMessage(told)}, 20000);
            relay.cutNext(CuttingProxy::Cut::afterCommit);  // the save, after its mark
        };
    };
    EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(&form, Qt::Key_F7); },
                                {[&](QWidget *list) {
                                     EXPECT_TRUE(driveNextWindow([&] { pressKeyOn(list, Qt::Key_F2); },
                                                                 {setText("name", "大華文具有限公司"),
                                                                  cutAndExpect(supplierLost, supplierTold),
                                                                  pressKey(Qt::Key_F2)}));
                                 },
                                 leave}));
    EXPECT_EQ(supplierLost, "無法連線, 請從新連線.");
    EXPECT_TRUE(supplierTold.startsWith("連線中斷前資料已經儲存, 編號 ") && supplierTold.endsWith(", 不會再儲存一次."))
        << supplierTold.toStdString();

    // 貨品盤點 of 北區倉: 7 pens counted where 10 are recorded.
    EXPECT_TRUE(driveNextWindow(
        [&] { pressKeyOn(&form, Qt::Key_F10); },
        {viaButton("stockButton",
                   {[&](QWidget *window) {
                        auto &take = *static_cast<TStockTakeForm *>(window);
                        clickOn(window, "queryButton");
                        ASSERT_TRUE(take.addCount(productBarcode.toStdString(), 7));
                        question = std::make_unique<ModalScript>(Steps{ModalScript::click("YesButton")}, 20000);
                        cutAndExpect(takeLost, takeTold)(window);
                        clickOn(window, "stockButton");
                        EXPECT_EQ(take.grid->grid().cell(1, 6), "0") << "the row shows the adjustment posted";
                    },
                    leave}),
         leave}));
    EXPECT_EQ(takeLost, "無法連線, 請從新連線.");
    EXPECT_EQ(takeTold, "連線中斷前單據已經儲存, 不會再儲存一次.");
    EXPECT_EQ(relay.cuts(), 2);

    SearchCondition named;
    named.addEquals("name", "大華文具有限公司");
    ClientRequest suppliers(List, "Supplier");
    suppliers.putText(named.text(), "搜尋條件").putInt32(0);
    ServerReply listed = exchange(admin, suppliers);
    const std::int32_t namedSuppliers = listed.getCount();
    for (std::string oid = listed.getText(); !oid.empty(); oid = listed.getText())
        for (int text = 0; text < 4; ++text) listed.getText();
    listed.finish();
    EXPECT_EQ(namedSuppliers, 1) << "one supplier";
    const auto product = getProduct(admin, productOid);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->product.quantity, 7) << "one adjustment of -3";

    sendLogout(admin);
    form.close();
    EXPECT_EQ(server->stop(), 0) << server->log().toStdString();
}

}  // namespace
