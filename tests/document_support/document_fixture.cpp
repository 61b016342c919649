/*
 * Builds and tears down the document window fixture: a server with two branches, a process-wide
 * client state logged in as ADMIN with full rights, and a product list in picker mode that the
 * windows reach through that state. Helpers store products, read stock, count or number stored
 * documents, and drive a grid cell's editor the way a key press would. SetUp fills the client
 * state the windows read. TearDown frees the product list and relayed session, which point into
 * that state, before clearing it. relayedConnection drops any earlier relayed session before
 * making the next one.
 */
#include "tests/document_support/document_fixture.h"

#include "client/documents/document_window/document_window.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/state/client_state.h"
#include "common/db/sql_statement.h"
#include "server/journal/record_number.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

void DocumentWindowTest::SetUp() {
    testApplication();
    RecordServerTest::SetUp();
    Branch first;
    first.name = "北倉";
    first.po = "N";
    north = store(first);
    Branch second;
    second.name = "南倉";
    second.po = "S";
    south = store(second);

    ClientState &state = clientState();
    // The client state is global, so it is reset first and nothing from an earlier test carries
    // over.
    state = ClientState{};
    state.currentEmployee = stored<Employee>(server->adminOid());
    state.currentEmployee.oid = server->adminOid();
    state.currentEmployee.branch = north;
    // -1 has every bit set, so each permission mask grants every right.
    state.currentEmployee.insertPermission = state.currentEmployee.updatePermission =
        state.currentEmployee.deletePermission = state.currentEmployee.permission = -1;
    state.employeeDisplayName = "ADMIN";
    state.companyName = "測試公司";
    state.branchOids = {north, south};
    state.branchNames = {"北倉", "南倉"};
    state.workingFolder = server->folder();

    productList = std::make_unique<TProductListForm>(nullptr);
    productList->setConnection(connection.get());
    productList->setPickerMode(true);
    state.productListForm = productList.get();
}

void DocumentWindowTest::TearDown() {
    // The product list and relayed session go first. The client state is cleared last, so the
    // session's destructor can still unhook its reconnect from it.
    productList.reset();
    relayed.reset();
    RecordServerTest::TearDown();
    clientState() = ClientState{};
}

std::int32_t DocumentWindowTest::addProduct(const std::string &code, const std::string &name,
                                            const std::string &barcode, float purchaseCost, std::int32_t quantity) {
    Product product;
    product.id = code;
    product.name = name;
    product.barcode = barcode;
    product.purchaseCost = purchaseCost;
    product.averageCost = purchaseCost;
    product.quantity = quantity;
    // All stock starts at north. South gets an entry of zero, so stockAt finds it there and
    // returns 0.
    product.branchInfos = {{north, quantity, 0}, {south, 0, 0}};
    return store(product);
}

std::int32_t DocumentWindowTest::stockAt(std::int32_t product, std::int32_t branch) {
    for (const auto &info : stored<Product>(product).branchInfos)
        if (info.branch == branch) return info.quantity;
    // A branch without an entry counts as holding no stock.
    return 0;
}

WWWconnection &DocumentWindowTest::relayedConnection(const std::string &id, const std::string &password) {
    // The session before logs out first: it unhooks the program's reconnect.
    relayed.reset();
    relayed = id.empty() ? std::make_unique<RelayedSession>(*server)
                         : std::make_unique<RelayedSession>(*server, id, password);
    return relayed->connection();
}

QString DocumentWindowTest::numbered(const char *table) {
    const std::int32_t newest = newestRow(table);
    std::string number;
    server->withDatabase([&](zelboDatabase &db) { number = recordNumber(db, table, newest); });
    // A number "A12" gives ", 編號 A12". A document without a number gives an empty string, so the
    // caller can append the result either way.
    return number.empty() ? QString() : ", 編號 " + QString::fromStdString(number);
}

int DocumentWindowTest::countRows(const char *table) {
    int count = 0;
    server->withDatabase([&](zelboDatabase &db) {
        SqlStatement select(db, std::string("SELECT count(*) FROM ") + table);
        // count(*) yields exactly one row, so a single step reads the answer.
        select.step();
        count = select.columnInt(0);
    });
    return count;
}

const std::vector<QuantityCase> &quantityCases() {
    // Only plain ASCII digits that fit an int32 are taken. 2147483648 is one past the largest
    // int32, so it is refused.
    static const std::vector<QuantityCase> cases = {
        {"12", 12},           {"1.5", std::nullopt},        {"1e3", std::nullopt},
        {"1.5e1", std::nullopt}, {"-3", -3},                {"2147483648", std::nullopt},
        {QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92"), std::nullopt},  // full-width "１２"
        {"", std::nullopt}};
    return cases;
}

QString typeIntoCell(DocumentWindow &window, int row, int column, const QString &text) {
    QString message;
    // A message closed a moment ago may leave the window inactive.
    if (!window.isActiveWindow()) {
        window.activateWindow();
        QTest::qWaitForWindowActive(&window, 2000);
    }
    // Set up before the Enter, so the text of any message box the check raises lands in `message`.
    // It stays empty when no box appears.
    ModalScript catcher({readMessage(message)}, 300);
    window.grid->selectCell(row, column);
    window.grid->startEditing();
    QLineEdit *editor = window.grid->openEditor();
    // The error text is returned in place of a message, so the caller's comparison fails and shows
    // why.
    if (!editor) return "no cell editor opened";
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Several rounds of event processing let the commit and whatever it posts run before the
    // message is read.
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    return message;
}

void expectQuantityRefused(DocumentWindow &window, int row, int column, const QString &before, const QString &typed,
                           const QString &message) {
    EXPECT_TRUE(message.startsWith("數量")) << message.toStdString();
    EXPECT_EQ(window.cell(row, column), before);
    QLineEdit *editor = window.grid->openEditor();
    ASSERT_TRUE(editor) << "the cursor stays in the cell";
    EXPECT_EQ(editor->text(), typed);
    // Esc drops the typed text, so the next check starts with the editor closed.
    QTest::keyClick(editor, Qt::Key_Escape);
}
