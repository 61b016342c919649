#pragma once
// A test server with the record handlers, a logged-in ADMIN, and a small
// shop: branches "北倉" (prefixes PN/SN/TN, counters 12/1/7) and "南倉"
// (PS/SS/TS, 1/1/1), a supplier and a product category, all inserted through
// requests.
#include "common/records/record_access.h"
#include "tests/handlers/record_client.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product with the given rows (branch, quantity) and costs, inserted
    // through a request; returns its oid.
    std::int32_t addProduct(const std::string &name, const std::string &barcode,
                            const std::vector<std::pair<std::int32_t, std::int32_t>> &rows,
                            float purchaseCost = 1.0f, double averageCost = 0);

    // Stored records, read inside the exclusive transaction.
    template <class T>
    T stored(std::int32_t oid) {
        std::optional<T> record;
        server->withDatabase([&](zelboDatabase &db) { record = loadRecord<T>(db, oid); });
        if (!record) throw std::runtime_error("no stored record with oid " + std::to_string(oid));
        return *record;
    }
    std::int32_t rowQuantity(std::int32_t product, std::int32_t branch);
    // Stores the four rights sets of an employee; the server reads them
    // afresh for every request.
    void setRights(std::int32_t employee, std::int32_t permission, std::int32_t insert, std::int32_t update,
                   std::int32_t remove);

    // Documents as the client windows build them.
    PO purchase(std::int32_t branch, std::vector<PItem> lines) const;
    SO sale(std::int32_t branch, std::vector<SItem> lines, std::int32_t customer = 0) const;
    Shift transfer(std::int32_t from, std::int32_t to, std::vector<ShItem> lines) const;
    Stock adjustment(std::int32_t product, std::int32_t branch, std::int32_t quantity) const;

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> admin;
    std::int32_t north = 0;
    std::int32_t south = 0;
    std::int32_t supplier = 0;
    std::int32_t category = 0;
};
