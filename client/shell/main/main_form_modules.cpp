// The module buttons of the main window: each opens its window modally with
// the connection, the rights and the branches it needs.
#include "client/shell/main/main_form.h"
#include "client/shell/modules/module_rules.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"

#include <QComboBox>
#include <QPalette>
#include <QTimer>

// Refuses with a settings hint when fewer branches exist than the plan needs; for example, a plan
// needing 1 with none set up opens nothing. Otherwise it applies the plan's control rights and, if
// the plan asks, fills the branch combo and selects the employee's home branch.
void TMainForm::openModule(Module module) {
    const ClientState &state = clientState();
    const ModulePlan plan = modulePlan(module, state.currentEmployee);
    if (static_cast<int>(state.branchOids.size()) < plan.branchesNeeded) {
        messageBox("請先進入 [進階設定] 設定倉庫.", this);
        return;
    }
    std::unique_ptr<ModuleWindow> window = createModuleWindow(module, this, connection());
    if (!window) return;
    // The shared product list becomes a picker for modules that pick from it; productActionExecute
    // turns it back.
    if (plan.productListPicker && productList) productList->setPickerMode(true);
    for (const ControlRight &right : plan.controls)
        window->enableControl(QString::fromStdString(right.control), right.enabled);
    if (QComboBox *combo = plan.fillsBranchCombo ? window->branchCombo() : nullptr) {
        for (const std::string &name : state.branchNames) combo->addItem(QString::fromStdString(name));
        combo->setCurrentIndex(branchItemToSelect(state.branchOids, state.currentEmployee.branch, plan.comboHasAllEntry));
    }
    window->showModal();
}

void TMainForm::poActionExecute() { openModule(Module::purchaseOrders); }
void TMainForm::soActionExecute() { openModule(Module::salesOrders); }
void TMainForm::shiftActionExecute() { openModule(Module::transfers); }
void TMainForm::customerActionExecute() { openModule(Module::customers); }
void TMainForm::supplierActionExecute() { openModule(Module::suppliers); }
void TMainForm::reportActionExecute() { openModule(Module::branchReport); }

void TMainForm::settingActionExecute() {
    openModule(Module::settings);
    // The settings window may have rebuilt the branch list.
    fillBranchCombo();
}

// Shows the list as a plain list, not a picker, on branch parameter 0; it refreshes only when a
// picker left another branch set.
void TMainForm::productActionExecute() {
    if (!productList) return;
    productList->setPickerMode(false);
    if (productList->branchParameter() != 0) {
        productList->setBranchParameter(0);
        productList->refresh();
    }
    productList->showModal();
}

// While the window is open, messageListForm makes the poll refresh it instead of colouring the
// main window, at the message interval. Afterwards both are undone, and the palette reset clears
// any new-message colour.
void TMainForm::empMsgActionExecute() {
    std::unique_ptr<ModuleWindow> window = createModuleWindow(Module::staffMessages, this, connection());
    if (!window) return;
    messageListForm = window.get();
    Timer1->setInterval(options.messagePollInterval);
    newMessageNotice = true;
    window->showModal();
    messageListForm = nullptr;
    Timer1->setInterval(options.pollInterval);
    setPalette(QPalette());
}

void TMainForm::helpActionExecute() {
    openHelpPage(QString::fromStdString(options.workingFolder.string()), helpPage);
}

// Nothing happens without a handler or when it gives no new password; otherwise the session is
// told the new one.
void TMainForm::passwordActionExecute() {
    const PasswordChange *change = passwordChange();
    if (!change) return;
    if (const std::optional<std::string> newPassword = (*change)(this, connection()))
        session.passwordChanged(*newPassword);
}
