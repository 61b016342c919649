// Which module actions the employee's rights enable, which rights each
// module window gets, and which branch its combo preselects.
#include "client/shell/modules/module_rules.h"

#include <gtest/gtest.h>

namespace {

// Only the four rights words are set; every other Employee field keeps its default.
Employee employeeWith(std::int32_t permission, std::int32_t insert = 0, std::int32_t update = 0, std::int32_t remove = 0) {
    Employee employee;
    employee.permission = permission;
    employee.insertPermission = insert;
    employee.updatePermission = update;
    employee.deletePermission = remove;
    return employee;
}

// The table expects bit 1 to enable purchase orders, bit 2 sales orders, bit 3 transfers, bit 4
// the product action, bit 5 customers, bit 6 suppliers and bit 7 settings. Staff messages and the
// branch report stay enabled even for 0. The case 1|(1<<8) sets only bits outside 1 to 7, so none
// of the gated modules is enabled.
TEST(ModuleRules, PermissionBitsEnableTheModuleActions) {
    const std::vector<Module> modules = {Module::purchaseOrders, Module::salesOrders, Module::transfers,
                                         Module::customers,      Module::suppliers,   Module::settings,
                                         Module::staffMessages,  Module::branchReport};
    struct Case {
        std::int32_t permission;
        std::vector<bool> enabled;  // in the order of `modules`
        bool product;
    };
    const std::vector<Case> cases = {
        {0, {false, false, false, false, false, false, true, true}, false},
        {1 << 1, {true, false, false, false, false, false, true, true}, false},
        {1 << 2, {false, true, false, false, false, false, true, true}, false},
        {1 << 3, {false, false, true, false, false, false, true, true}, false},
        {1 << 4, {false, false, false, false, false, false, true, true}, true},
        {1 << 5, {false, false, false, true, false, false, true, true}, false},
        {1 << 6, {false, false, false, false, true, false, true, true}, false},
        {1 << 7, {false, false, false, false, false, true, true, true}, false},
        {0x1FFFF, {true, true, true, true, true, true, true, true}, true},
        {1 | (1 << 8), {false, false, false, false, false, false, true, true}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.permission);
        const Employee employee = employeeWith(c.permission);
        for (std::size_t i = 0; i < modules.size(); ++i)
            EXPECT_EQ(modulePlan(modules[i], employee).actionEnabled, c.enabled[i]) << "module " << i;
        EXPECT_EQ(productActionEnabled(employee), c.product);
    }
}

// Insert and delete follow bit 0 for purchase orders, 1 for sales orders, 2 for transfers, 4 for
// customers and 5 for suppliers. Update follows bit 1 for customers and bit 2 for suppliers. The
// "other bits" and "wrong bits" cases set every other bit, or a neighbouring module's bits, and
// expect nothing enabled, so only the named bit counts. With permission bits 7 and 1, settings
// enables only employeeButton. The messages and report windows get no controls even with every bit
// set.
TEST(ModuleRules, RightsGivenToEachWindow) {
    using Rights = std::vector<ControlRight>;
    // Each rights word has exactly the bit that one window's action follows.
    struct Case {
        const char *what;
        Employee employee;
        Module module;
        Rights expected;
    };
    const std::vector<Case> cases = {
        {"po insert", employeeWith(0, 1 << 0), Module::purchaseOrders, {{"insertAction", true}, {"deleteAction", false}}},
        {"po delete", employeeWith(0, 0, 0, 1 << 0), Module::purchaseOrders, {{"insertAction", false}, {"deleteAction", true}}},
        {"so", employeeWith(0, 1 << 1, 0, 1 << 1), Module::salesOrders, {{"insertAction", true}, {"deleteAction", true}}},
        {"so other bits", employeeWith(0, ~(1 << 1), 0, ~(1 << 1)), Module::salesOrders,
         {{"insertAction", false}, {"deleteAction", false}}},
        {"shift", employeeWith(0, 1 << 2, 0, 1 << 2), Module::transfers, {{"insertAction", true}, {"deleteAction", true}}},
        {"customer", employeeWith(0, 1 << 4, 1 << 1, 0), Module::customers,
         {{"insertAction", true}, {"updateAction", true}, {"deleteAction", false}}},
        {"customer delete", employeeWith(0, 0, 0, 1 << 4), Module::customers,
         {{"insertAction", false}, {"updateAction", false}, {"deleteAction", true}}},
        {"supplier", employeeWith(0, 1 << 5, 1 << 2, 1 << 5), Module::suppliers,
         {{"insertAction", true}, {"updateAction", true}, {"deleteAction", true}}},
        {"supplier wrong bits", employeeWith(0, 1 << 4, 1 << 1, 1 << 4), Module::suppliers,
         {{"insertAction", false}, {"updateAction", false}, {"deleteAction", false}}},
        {"settings", employeeWith((1 << 7) | (1 << 1)), Module::settings,
         {{"branchButton", false}, {"employeeButton", true}, {"productCategoryButton", false}}},
        {"messages", employeeWith(0x1FFFF, -1, -1, -1), Module::staffMessages, {}},
        {"report", employeeWith(0x1FFFF, -1, -1, -1), Module::branchReport, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(modulePlan(c.module, c.employee).controls, c.expected);
    }
    // The product list follows bit 3 for insert and delete and bit 0 for update. With every bit
    // set except those, all three controls are off.
    EXPECT_EQ(productListRights(employeeWith(0, 1 << 3, 1 << 0, 1 << 3)),
              (Rights{{"insertAction", true}, {"updateAction", true}, {"deleteAction", true}}));
    EXPECT_EQ(productListRights(employeeWith(0, ~(1 << 3), ~1, ~(1 << 3))),
              (Rights{{"insertAction", false}, {"updateAction", false}, {"deleteAction", false}}));
}

TEST(ModuleRules, BranchNeedsAndCombos) {
    const Employee anyone = employeeWith(0x1FFFF);
    // Purchase orders and the report need one branch, transfers need two and sales orders none.
    // The main window checks these counts before opening a module.
    EXPECT_EQ(modulePlan(Module::purchaseOrders, anyone).branchesNeeded, 1);
    EXPECT_EQ(modulePlan(Module::transfers, anyone).branchesNeeded, 2);
    EXPECT_EQ(modulePlan(Module::salesOrders, anyone).branchesNeeded, 0);
    EXPECT_EQ(modulePlan(Module::branchReport, anyone).branchesNeeded, 1);
    EXPECT_TRUE(modulePlan(Module::salesOrders, anyone).comboHasAllEntry);
    EXPECT_FALSE(modulePlan(Module::branchReport, anyone).comboHasAllEntry);
    EXPECT_TRUE(modulePlan(Module::purchaseOrders, anyone).productListPicker);
    EXPECT_FALSE(modulePlan(Module::salesOrders, anyone).productListPicker);
    EXPECT_TRUE(modulePlan(Module::settings, anyone).productListPicker);

    // With the 所有 entry, each branch index shifts by one: oid 9 is second in the list, so it is
    // index 2 with the entry and 1 without. A home branch of 0, an oid missing from the list, or
    // an empty list each give index 0, which is 所有 when the combo has it and the first branch
    // otherwise.
    const std::vector<std::int32_t> oids = {4, 9, 12};
    EXPECT_EQ(branchItemToSelect(oids, 9, true), 2);
    EXPECT_EQ(branchItemToSelect(oids, 9, false), 1);
    EXPECT_EQ(branchItemToSelect(oids, 0, true), 0) << "no home branch: 所有";
    EXPECT_EQ(branchItemToSelect(oids, 77, true), 0) << "home branch gone";
    EXPECT_EQ(branchItemToSelect(oids, 77, false), 0);
    EXPECT_EQ(branchItemToSelect({}, 9, false), 0);
}

}  // namespace
