/*
 * Sets up the report tests. The constructor starts a TestServer with the report handler registered
 * and logs a client in. seedShop stores the shop that the report tests read. report writes a
 * report name and its arguments onto the client's connection, sends one Report request and returns
 * the raw reply body. Tests call seedShop before asking for reports that expect data, and report
 * relies on the session the constructor opened.
 */
#include "tests/reports/report_fixture.h"

#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/reports/report_request.h"
#include "tests/server_support/shop_records.h"

#include <stdexcept>

// client is built from server.login(), which only works because server is declared before client
// and is therefore constructed first.
ReportTest::ReportTest()
    : server({[](RequestTable &table, zelboDatabase &database) { registerReportHandler(table, database); }}),
      client(server.login()) {}

void ReportTest::seedShop() {
    // The clerk's oid is kept so the sales below can name it; sale 3 is entered by the admin
    // instead.
    clerk = server.addEmployee("CLERK", "PW", 0x1FFFF, 0, "王小明");
    const std::int32_t admin = server.adminOid();
    server.withDatabase([&](zelboDatabase &db) {
        // s refers to the fixture's shop, so the oids stored here stay readable by the tests after
        // the lambda returns.
        ShopData &s = shop;
        s.drinks = addCategory(db, "飲料", "C1");
        s.unnamed = addCategory(db, "", "C2");
        s.mainShop = addBranch(db, "總店", "A");
        s.branchShop = addBranch(db, "分店", "B");
        s.warehouse = addBranch(db, "倉庫", "C");
        s.supplierA = addSupplier(db, "供應商甲");
        s.supplierB = addSupplier(db, "供應商乙");
        // Rows are {branch, quantity, bound}.
        s.oolong = addProduct(db, "烏龍茶", "A001", "4710003", s.drinks, 10.5,
                              {{s.mainShop, 5, 2}, {s.branchShop, 1, 4}, {s.warehouse, 0, 0}});
        s.greenTea = addProduct(db, "綠茶", "", "4710002", s.drinks, 2.0, {{s.mainShop, 3, 10}, {s.branchShop, 0, 0}});
        s.coffee = addProduct(db, "咖啡", "A003", "4710001", s.unnamed, 1.5, {{s.mainShop, 0, 1}, {s.branchShop, 4, 0}});
        // 999999 names no stored category, and with no branch rows 汽水 has no stock anywhere; the
        // stock-take sheet shows it with an empty category and a quantity of 0.
        s.soda = addProduct(db, "汽水", "A004", "", 999999, 7.0, {});
        s.juice = addProduct(db, "果汁", "A005", "4710005", s.drinks, 3.0, {{s.mainShop, -1, 5}, {s.branchShop, 1, 0}});
        s.blackTea = addProduct(db, "紅茶", "A006", "4710006", s.drinks, 1.0, {{s.mainShop, 2, 0}});

        // Lines are {price, quantity, product}.
        addPurchase(db, 7, s.supplierA, s.mainShop, periodStart, false, {{1.5f, 1, s.oolong}, {1.5f, 1, s.oolong}});
        // Dated exactly at periodEnd, so it falls inside the period: 3 x 333.3334 counts as 1,000
        // for 分店.
        addPurchase(db, 8, s.supplierA, s.branchShop, periodEnd, false, {{333.3334f, 3, s.greenTea}});
        addPurchase(db, 9, s.supplierA, s.mainShop, periodEnd + 1, false, {{1.0f, 100, s.oolong}});
        addPurchase(db, 10, s.supplierA, s.mainShop, midPeriod, true, {{2.0f, 50, s.coffee}});
        addPurchase(db, 11, s.supplierB, s.warehouse, midPeriod, false, {{4.0f, 2, s.coffee}});

        // Lines are {quantity, product, cost}.
        addSale(db, 1, s.mainShop, periodStart, clerk, false, {{2, s.oolong, 10.5}, {1, s.greenTea, 2.0}});
        addSale(db, 2, s.mainShop, midPeriod, clerk, false, {{3, s.greenTea, 333.33334}});
        addSale(db, 3, s.branchShop, periodEnd, admin, false, {{5, s.coffee, 1.5}});
        // Together with sale 3 this gives 咖啡 +5 at 分店 and -5 at 倉庫, which adds up to 0 over the
        // period.
        addSale(db, 4, s.warehouse, midPeriod, clerk, false, {{-5, s.coffee, 1.5}});
        addSale(db, 5, s.mainShop, midPeriod + 30, clerk, true, {{9, s.oolong, 10.5}});
        addSale(db, 6, s.mainShop, periodStart - 1, clerk, false, {{4, s.oolong, 10.5}});
        addSale(db, 7, s.mainShop, midPeriod, clerk, false, {{2, s.juice, 3.0}, {-2, s.juice, 3.0}});
        // Each 0.4 line is cut to 0 on its own, so these lines add nothing to the 烏龍茶 amount;
        // unrounded, they add 0.80.
        addSale(db, 8, s.mainShop, midPeriod + 10, clerk, false, {{1, s.oolong, 0.4}, {1, s.oolong, 0.4}});

        // Lines are {quantity, product}.
        addTransfer(db, 3, s.mainShop, s.branchShop, midPeriod, false, {{1, s.oolong}});
        addTransfer(db, 4, s.branchShop, s.mainShop, periodStart, false, {{2, s.oolong}});
        addTransfer(db, 5, s.mainShop, s.warehouse, midPeriod, true, {{7, s.oolong}});

        addAdjustment(db, s.mainShop, s.oolong, midPeriod + 20, -1, false);
        addAdjustment(db, s.mainShop, s.oolong, midPeriod, 5, true);
        addAdjustment(db, s.branchShop, s.oolong, midPeriod, 3, false);
    });
}

std::string ReportTest::report(const std::string &name, const std::vector<ReportArgument> &arguments) {
    WWWconnection &connection = *client;
    putText(connection, name);
    for (const ReportArgument &argument : arguments) {
        if (const auto *number = std::get_if<std::int32_t>(&argument))
            putInt32(connection, *number);
        else
            putText(connection, std::get<std::string>(argument));
    }
    // A send or receive failure throws, so a broken session fails the test instead of comparing an
    // empty reply.
    if (!sendRequest(connection, Report) || !receivePacket(connection))
        throw std::runtime_error("the report request failed");
    // The length comes from inputLength because reply bodies hold NUL bytes that would end a C
    // string early.
    return std::string(connection.input.get(), connection.inputLength);
}
