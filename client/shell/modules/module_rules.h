#pragma once
// What the employee's rights and the branch list decide when a module is
// opened: whether its action is enabled, which of the window's actions and
// buttons are enabled, how many branches it needs and which branch item it
// preselects. Bit i of a rights word is the bit of value 2 to the power i.
#include "client/shell/modules/module_registry.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <string>
#include <vector>

struct ControlRight {
    std::string control;  // objectName of the window's action or button
    bool enabled = false;

    bool operator==(const ControlRight &) const = default;
};

struct ModulePlan {
    bool actionEnabled = false;          // the main window's action, after login
    std::vector<ControlRight> controls;  // set on the window after it is made
    int branchesNeeded = 0;              // fewer: "請先進入 [進階設定] 設定倉庫."
    bool fillsBranchCombo = false;
    bool comboHasAllEntry = false;       // the window's combo already holds "所有" as item 0
    bool productListPicker = false;      // hides the product list's actionPanel first
};

constexpr bool hasRight(std::int32_t word, int bit) { return (word >> bit) & 1; }

ModulePlan modulePlan(Module module, const Employee &employee);

// The product list's actions (made once after login) and whether the main
// window's "貨品管理 F5" is enabled.
std::vector<ControlRight> productListRights(const Employee &employee);
bool productActionEnabled(const Employee &employee);

// The item of a branch combo to select: the position of the home branch in
// `branchOids` (plus one after "所有"), or item 0 when the employee has no
// home branch or it is not in the list.
int branchItemToSelect(const std::vector<std::int32_t> &branchOids, std::int32_t homeBranch, bool comboHasAllEntry);
