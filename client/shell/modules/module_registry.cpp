/*
 * Keeps one process-wide table of factories, one per module plus the product list and the password
 * change, filled by the registration functions and read when the main window opens something. Each
 * create function first checks that a non-empty factory is there, then makes the window with its
 * owner and lends it the connection before returning it. Registering again under the same key
 * replaces the earlier factory.
 */
#include "client/shell/modules/module_registry.h"

#include <map>

namespace {

struct Registry {
    std::map<Module, ModuleFactory> modules;
    ProductListFactory productList;
    PasswordChange passwordChange;
};

Registry &registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void registerModuleWindow(Module module, ModuleFactory factory) { registry().modules[module] = std::move(factory); }

void registerProductListWindow(ProductListFactory factory) { registry().productList = std::move(factory); }

void registerPasswordChange(PasswordChange change) { registry().passwordChange = std::move(change); }

bool hasModuleWindow(Module module) {
    const auto found = registry().modules.find(module);
    // An entry holding an empty function counts as nothing registered, so createModuleWindow
    // returns null for it.
    return found != registry().modules.end() && found->second;
}

std::unique_ptr<ModuleWindow> createModuleWindow(Module module, QWidget *owner, WWWconnection &connection) {
    if (!hasModuleWindow(module)) return nullptr;
    std::unique_ptr<ModuleWindow> window = registry().modules.at(module)(owner);
    window->setConnection(&connection);
    return window;
}

bool hasProductListWindow() { return static_cast<bool>(registry().productList); }

std::unique_ptr<ProductListWindow> createProductListWindow(QWidget *owner, WWWconnection &connection) {
    if (!hasProductListWindow()) return nullptr;
    std::unique_ptr<ProductListWindow> window = registry().productList(owner);
    window->setConnection(&connection);
    return window;
}

const PasswordChange *passwordChange() {
    return registry().passwordChange ? &registry().passwordChange : nullptr;
}

// Assigning a fresh Registry also drops the product list factory and the password change, not just
// the modules.
void clearModuleRegistry() { registry() = Registry{}; }
