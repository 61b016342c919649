#pragma once
// Document window tests: a real server (records, documents and lists) in a
// temporary folder, logged in as ADMIN with every right, two branches, a few
// products, and the product list as the picker the document windows use.
#include "client/shell/products/product_list_form.h"
#include "common/records/record_access.h"
#include "tests/server_support/test_server.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <string>


class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product held at `north`; its `purchaseCost` is the "BP" price.
    std::int32_t addProduct(const std::string &code, const std::string &name, const std::string &barcode,
                            float purchaseCost, std::int32_t quantity);

    template <class T>
    std::int32_t store(T record) {
        std::int32_t oid = 0;
        server->withDatabase([&](zelboDatabase &database) { oid = insertRecord(database, record); });
        return oid;
    }
    template <class T>
    T stored(std::int32_t oid) {
        T record;
        server->withDatabase([&](zelboDatabase &database) { loadRecord(database, oid, record); });
        return record;
    }
    // The stock of a product at a branch.
    std::int32_t stockAt(std::int32_t product, std::int32_t branch);

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    std::unique_ptr<TProductListForm> productList;
    std::int32_t north = 0;  // "北倉", the employee's own branch
    std::int32_t south = 0;  // "南倉"
};

