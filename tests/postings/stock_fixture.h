#pragma once
// A database in a fresh temporary folder with two branches, a supplier and
// helpers to make products with rows and read them back.
#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

class StockFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product with `average`, `purchaseCost` and one row per (branch, quantity);
    // its total is the sum of the rows.
    std::int32_t addProduct(double average, float purchaseCost,
                            std::vector<std::pair<std::int32_t, std::int32_t>> rows);
    Product product(std::int32_t oid);
    std::int32_t rowQuantity(std::int32_t productOid, std::int32_t branch);

    zelboDatabase db;
    std::int32_t north = 0;  // branch
    std::int32_t south = 0;  // branch
    std::int32_t supplier = 0;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
