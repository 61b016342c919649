#pragma once
// The windows the main window opens live in libraries of their own, which
// the main window does not link. Each library has a registration function
// that the program's main() calls (a static library would drop an object
// that registers itself, since nothing refers to it); it registers a factory
// here. The main window's action for a module stays disabled while nothing
// is registered for it.
#include "client/shell/modules/module_window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

enum class Module {
    purchaseOrders,  // TPOListForm, F2
    salesOrders,     // TSOListForm, F3
    transfers,       // TShiftListForm, F4
    customers,       // TCustomerListForm, F6
    suppliers,       // TSupplierListForm, F7
    settings,        // TSettingForm, F8
    staffMessages,   // TEmpMsgListForm, F9
    branchReport,    // TBranchReportForm, F10
};

// Makes the window with `owner` as its parent.
using ModuleFactory = std::function<std::unique_ptr<ModuleWindow>(QWidget *owner)>;
using ProductListFactory = std::function<std::unique_ptr<ProductListWindow>(QWidget *owner)>;
// The main window's "更改密碼": runs the password dialogs over the connection
// and gives the new password when it was changed on the server.
using PasswordChange = std::function<std::optional<std::string>(QWidget *owner, WWWconnection &connection)>;

void registerModuleWindow(Module module, ModuleFactory factory);
void registerProductListWindow(ProductListFactory factory);
void registerPasswordChange(PasswordChange change);

bool hasModuleWindow(Module module);
// Null when nothing is registered for the module. The window holds the lent
// `connection` before anyone else sees it: filling its combos or setting its
// filters may refresh it at once.
std::unique_ptr<ModuleWindow> createModuleWindow(Module module, QWidget *owner, WWWconnection &connection);
bool hasProductListWindow();
std::unique_ptr<ProductListWindow> createProductListWindow(QWidget *owner, WWWconnection &connection);
// Null when nothing is registered.
const PasswordChange *passwordChange();

// Forgets every registration (tests register their own windows).
void clearModuleRegistry();
