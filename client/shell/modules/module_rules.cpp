/*
 * Turns an employee's rights words into the plan a module opens with, testing single bits with
 * hasRight. Document lists and master-data lists share builders that differ only in which bits
 * they read; settings, staff messages and the branch report are spelled out in place.
 * branchItemToSelect maps the employee's home branch to a combo item, shifting by one when the
 * combo starts with "所有".
 */
#include "client/shell/modules/module_rules.h"

#include <algorithm>

namespace {

// A document list: its action bit, and the bit of insertPermission and
// deletePermission that its insert and delete actions follow.
ModulePlan documentList(const Employee &employee, int actionBit, int rightBit, int branchesNeeded, bool picker) {
    // Example for purchase orders (1, 0, 1, true): the action follows bit 1 of permission, insert
    // and delete follow bit 0 of insertPermission and deletePermission, one branch is needed and
    // the product list is used as a picker.
    ModulePlan plan;
    plan.actionEnabled = hasRight(employee.permission, actionBit);
    plan.controls = {{"insertAction", hasRight(employee.insertPermission, rightBit)},
                     {"deleteAction", hasRight(employee.deletePermission, rightBit)}};
    plan.branchesNeeded = branchesNeeded;
    plan.fillsBranchCombo = true;
    plan.comboHasAllEntry = true;
    plan.productListPicker = picker;
    return plan;
}

// A master-data list: insert and delete follow one bit, update another.
ModulePlan masterList(const Employee &employee, int actionBit, int insertDeleteBit, int updateBit) {
    ModulePlan plan;
    plan.actionEnabled = hasRight(employee.permission, actionBit);
    // Update reads updatePermission with its own bit, so customers (5, 4, 1) read bit 4 for insert
    // and delete and bit 1 for update.
    plan.controls = {{"insertAction", hasRight(employee.insertPermission, insertDeleteBit)},
                     {"updateAction", hasRight(employee.updatePermission, updateBit)},
                     {"deleteAction", hasRight(employee.deletePermission, insertDeleteBit)}};
    return plan;
}

}  // namespace

ModulePlan modulePlan(Module module, const Employee &employee) {
    switch (module) {
    case Module::purchaseOrders: return documentList(employee, 1, 0, 1, true);
    case Module::salesOrders: return documentList(employee, 2, 1, 0, false);
    case Module::transfers: return documentList(employee, 3, 2, 2, true);
    case Module::customers: return masterList(employee, 5, 4, 1);
    case Module::suppliers: return masterList(employee, 6, 5, 2);
    case Module::settings: {
        ModulePlan plan;
        plan.actionEnabled = hasRight(employee.permission, 7);
        plan.controls = {{"branchButton", hasRight(employee.permission, 0)},
                         {"employeeButton", hasRight(employee.permission, 1)},
                         {"productCategoryButton", hasRight(employee.permission, 2)}};
        plan.productListPicker = true;
        return plan;
    }
    case Module::staffMessages: return {.actionEnabled = true};
    case Module::branchReport:
        return {.actionEnabled = true, .branchesNeeded = 1, .fillsBranchCombo = true};
    }
    // Reached only for a value outside the enumerators; the default plan leaves the action
    // disabled.
    return {};
}

std::vector<ControlRight> productListRights(const Employee &employee) {
    return {{"insertAction", hasRight(employee.insertPermission, 3)},
            {"updateAction", hasRight(employee.updatePermission, 0)},
            {"deleteAction", hasRight(employee.deletePermission, 3)}};
}

bool productActionEnabled(const Employee &employee) { return hasRight(employee.permission, 4); }

int branchItemToSelect(const std::vector<std::int32_t> &branchOids, std::int32_t homeBranch, bool comboHasAllEntry) {
    const auto found = std::find(branchOids.begin(), branchOids.end(), homeBranch);
    // Example: oids {4, 9, 7} with home 9 and an "所有" entry give 1 + 1 = 2; a home of 0 or 5 gives
    // item 0 whether or not the combo has "所有".
    if (homeBranch == 0 || found == branchOids.end()) return 0;
    return static_cast<int>(found - branchOids.begin()) + (comboHasAllEntry ? 1 : 0);
}
