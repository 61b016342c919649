/*
 * Maps the sales-order module to a factory that makes the sales-order list window for a given
 * owner.
 */
#include "client/documents/sales/sales_windows.h"

#include "client/documents/sales/so_list_form.h"
#include "client/shell/modules/module_registry.h"

void registerSalesWindows() {
    registerModuleWindow(Module::salesOrders, [](QWidget *owner) { return std::make_unique<TSOListForm>(owner); });
}
