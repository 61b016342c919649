/*
 * Ties the customer and supplier modules to factories, and each factory builds a new list window
 * for the owner widget it is given.
 */
#include "client/shell/partners/partner_windows.h"

#include "client/shell/modules/module_registry.h"
#include "client/shell/partners/customer_list_form.h"
#include "client/shell/partners/supplier_list_form.h"

void registerPartnerWindows() {
    registerModuleWindow(Module::customers, [](QWidget *owner) { return std::make_unique<TCustomerListForm>(owner); });
    registerModuleWindow(Module::suppliers, [](QWidget *owner) { return std::make_unique<TSupplierListForm>(owner); });
}
