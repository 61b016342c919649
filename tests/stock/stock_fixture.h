#pragma once
// Stock adjustments and the stock take against a real server: one warehouse
// 總店 holding A1 (10) and B1 (4) of the category 茶, C1 (0) and D1 (1), an
// empty 分店, the client
// logged in as ADMIN, and a working folder for the reader.
#include "tests/items/temp_folder.h"
#include "tests/server_support/test_server.h"
#include "tests/support/modal_script.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Stock;

class StockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The product's quantity at 總店, as stored.
    std::int32_t storedQuantity(std::int32_t product);
    std::vector<Stock> storedAdjustments();
    // An IR_Read.exe that leaves these lines in data.txt.
    void readerWillRead(const std::string &lines);
    // The text of the next message box, closed by Esc.
    static ModalScript::Step readMessage(QString &into);

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    TempFolder folder;
    std::int32_t shop = 0;   // 總店
    std::int32_t other = 0;  // 分店
    std::int32_t tea = 0;
    std::int32_t a1 = 0, b1 = 0, c1 = 0, d1 = 0;
};
