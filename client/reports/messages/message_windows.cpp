/*
 * Registers a factory that builds a new TEmpMsgListForm for the given owner each time the
 * staffMessages module window is created.
 */
#include "client/reports/messages/message_windows.h"

#include "client/reports/messages/emp_msg_list_form.h"
#include "client/shell/modules/module_registry.h"

void registerMessageWindows() {
    registerModuleWindow(Module::staffMessages, [](QWidget *owner) { return std::make_unique<TEmpMsgListForm>(owner); });
}
