#pragma once
// Document window tests: a real server (records, documents and lists) in a
// temporary folder, logged in as ADMIN with every right, two branches, a few
// products, and the product list as the picker the document windows use.
#include "client/shell/products/product_list_form.h"
#include "tests/document_support/relayed_session.h"
#include "tests/record_server_support/record_server_fixture.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>


class DocumentWindowTest : public RecordServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product held at `north`; its `purchaseCost` is the "BP" price.
    std::int32_t addProduct(const std::string &code, const std::string &name, const std::string &barcode,
                            float purchaseCost, std::int32_t quantity);
    // The stock of a product at a branch.
    std::int32_t stockAt(std::int32_t product, std::int32_t branch);

    // A connection through `relayed->relay` for the window under test,
    // logged in as ADMIN or, given an id, as that employee.
    WWWconnection &relayedConnection(const std::string &id = {}, const std::string &password = {});
    // How many documents of the table the server holds.
    int countRows(const char *table);
    // ", 編號 <number>" of the newest document of the table, as the message
    // about a save found stored names it; empty for one without a number.
    QString numbered(const char *table);

    std::unique_ptr<TProductListForm> productList;
    std::unique_ptr<RelayedSession> relayed;
    std::int32_t north = 0;  // "北倉", the employee's own branch
    std::int32_t south = 0;  // "南倉"
};


class DocumentWindow;

// A quantity as typed, and the number it stands for; nothing when every
// document window must refuse it.
struct QuantityCase {
    QString typed;
    std::optional<std::int32_t> value;
};
// "12", "1.5", "1e3", "1.5e1", "-3", "2147483648", full-width "１２", "".
const std::vector<QuantityCase> &quantityCases();

// Types `text` into the cell's editor and presses Enter, as an employee
// would. Returns the message the window showed ("" when none).
QString typeIntoCell(DocumentWindow &window, int row, int column, const QString &text);

// After a quantity was refused: the message names the quantity, the cell
// still holds `before`, the cursor stays in the cell with the text typed;
// Esc then leaves the editor.
void expectQuantityRefused(DocumentWindow &window, int row, int column, const QString &before, const QString &typed,
                           const QString &message);
