#pragma once
// A real server with the Report request and a small shop: two branches
// (總店, 分店), three products and documents on days counted back from
// today, so that the windows' date pickers can ask for them.
#include "client/reports/core/report_table.h"
#include "tests/server_support/test_server.h"
#include "tests/support/modal_script.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

class ReportWindowTest : public ::testing::Test {
protected:
    ReportWindowTest();
    ~ReportWindowTest() override;

    // The stamp of noon, `daysAgo` days before today.
    static std::int32_t noon(int daysAgo);
    static QDate day(int daysAgo) { return QDate::currentDate().addDays(-daysAgo); }

    // A modal step that appends the texts of the window's labels to `into`.
    static ModalScript::Step readLabels(QString &into);
    // The texts of the labels of the next modal window, which is then closed.
    static QString nextMessage(const std::function<void()> &open);

    TestServer server;
    std::unique_ptr<WWWconnection> connection;
    std::int32_t mainShop = 0;   // 總店
    std::int32_t branchShop = 0; // 分店
    std::int32_t oolong = 0;     // 烏龍茶 A001, 50 at 總店
    std::int32_t greenTea = 0;   // 綠茶 A002
    std::int32_t coffee = 0;     // 咖啡 A003, never moved
    std::int32_t supplier = 0;   // 供應商甲: both purchases
};
