/*
 * Registers a factory that makes a new transfer list window for the transfers module.
 */
#include "client/documents/transfers/transfer_windows.h"

#include "client/documents/transfers/shift_list_form.h"
#include "client/shell/modules/module_registry.h"

void registerTransferWindows() {
    registerModuleWindow(Module::transfers, [](QWidget *owner) { return std::make_unique<TShiftListForm>(owner); });
}
