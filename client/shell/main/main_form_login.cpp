// The login loop of the main window and what it loads after a login.
#include "client/shell/main/employee_login_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/status_texts.h"
#include "client/shell/main/updater.h"
#include "client/shell/modules/module_rules.h"
#include "client/shell/modules/product_categories.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/records/rights_held.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Login messages all go through this helper, so each box stands over the main window.
void TMainForm::showLoginMessage(const QString &message) { messageBox(message, this); }

// Shows the login dialog until a login loads or the employee gives up, and emits loginLoopEnded on
// every way out, whether the window closes or a session has started. Actions start disabled, so
// nothing can be used before the rights are known.
void TMainForm::FormShow() {
    disableActions();
    const LoginSettings settings{options.workingFolder, options.machineIdFile, options.firstPassword, options.server};
    TEmployeeLoginForm dialog(this, settings);
    dialog.setWindowTitle(windowTitle());
    // The dialog reports a bad port in its file along with the port it used instead, told once
    // before the first attempt.
    if (dialog.badPortInFile)
        showLoginMessage(QString("clientLogin.cfg 的 Port 值不正確, 已改用 %1.").arg(dialog.serverPort));

    for (;;) {
        if (dialog.exec() != mrOk) {
            close();
            emit loginLoopEnded();
            return;
        }
        const std::string address = dialog.serverIp.toStdString() + ":" + std::to_string(dialog.serverPort);
        clientState().serverAddress = address;
        const LoginCredentials credentials{dialog.id->text().toStdString(), dialog.password->text().toStdString(),
                                           dialog.computerId};
        LoginResult result;
        // A text that cannot be sent names its field, and the dialog comes back so it can be
        // retyped.
        try {
            result = session.login(address, credentials);
        } catch (const UnsendableText &error) {
            showLoginMessage(unsendableTextMessage(error.field()));
            continue;
        }
        switch (result.status) {
        case LoginStatus::cannotConnect: showLoginMessage("無法連線"); continue;
        case LoginStatus::refused: showLoginMessage("密碼錯誤"); continue;
        // A protocol mismatch is not retried: the updater starts or the employee is told to
        // update, and the window closes.
        case LoginStatus::versionMismatch:
            versionMismatch();
            close();
            emit loginLoopEnded();
            return;
        case LoginStatus::accepted: break;
        }
        clientState().companyName = result.companyName;
        // Only a completed load ends the loop; a failed one has shown its message, and the dialog
        // opens again.
        if (loadLogin(result.employeeOid)) break;
    }
    // A help key without a page would do nothing.
    helpAction->setEnabled(helpPageExists(QString::fromStdString(options.workingFolder.string()), helpPage));
    emit loginLoopEnded();
}

// Loads the session in a fixed order: rights, actions, status, the message poll, branches, the
// combo, the product list. Returns false when the employee is not found (the session is logged
// out) or the connection is lost partway.
bool TMainForm::loadLogin(std::int32_t employeeOid) {
    ClientState &state = clientState();
    try {
        const std::optional<Employee> employee = getEmployee(connection(), employeeOid);
        if (!employee) {
            session.logout();
            showLoginMessage("無法登入.");
            return false;
        }
        // Rights are in the state before enableByRights, which reads them from there.
        state.currentEmployee = withRightsInForce(*employee);
        enableByRights();
        state.employeeDisplayName = employee->name;
        regName->setText(QString::fromStdString(state.companyName));
        showEmployeeStatus();
        newMessageNotice = true;
        // Started before the branches and product list load; if they lose the connection, the
        // catch stops it again.
        Timer1->start();
        reloadBranches(connection(), state);
        fillBranchCombo();
        createProductList();
        return true;
    } catch (const ConnectionLost &) {
        Timer1->stop();
        disableActions();
        statusPanel->setText(loggedOutStatus());
        showLoginMessage("無法連線");
        return false;
    }
}

void TMainForm::enableByRights() {
    const Employee &employee = clientState().currentEmployee;
    const std::pair<QAction *, Module> modules[] = {
        {poAction, Module::purchaseOrders}, {soAction, Module::salesOrders}, {shiftAction, Module::transfers},
        {customerAction, Module::customers}, {supplierAction, Module::suppliers}, {settingAction, Module::settings},
        {empMsgAction, Module::staffMessages}, {reportAction, Module::branchReport},
    };
    // An action is enabled only when the module plan allows it and the module has a window, so one
    // without a window stays off whatever the rights.
    for (const auto &[action, module] : modules)
        action->setEnabled(modulePlan(module, employee).actionEnabled && hasModuleWindow(module));
    productAction->setEnabled(productActionEnabled(employee) && hasProductListWindow());
    XiButton2->setEnabled(passwordChange() != nullptr);
    reconnectButton->setEnabled(true);
}

void TMainForm::showEmployeeStatus() {
    const ClientState &state = clientState();
    const std::int32_t home = state.currentEmployee.branch;
    // Home branch 0 means none: no lookup is made, and a fixed text stands in for the branch name.
    if (home == 0) {
        statusPanel->setText(employeeStatus(state.employeeDisplayName, "所有"));
        return;
    }
    // A home branch that no longer exists leaves the panel as it was.
    if (const std::optional<Branch> found = getBranch(connection(), home))
        statusPanel->setText(employeeStatus(state.employeeDisplayName, found->name));
}

void TMainForm::fillBranchCombo() {
    branch->clear();
    for (const std::string &name : clientState().branchNames) branch->addItem(QString::fromStdString(name));
}

void TMainForm::createProductList() {
    if (!hasProductListWindow()) return;
    // A login that failed part-way (the connection lost during the category
    // load) may have left a list built for its employee: each login builds
    // its own, with this employee's rights and categories.
    if (clientState().productListForm == productList.get()) clientState().productListForm = nullptr;
    productList.reset();
    productList = createProductListWindow(this, connection());
    // Published before the categories load, which may throw ConnectionLost out through loadLogin.
    clientState().productListForm = productList.get();
    for (const ControlRight &right : productListRights(clientState().currentEmployee))
        productList->enableControl(QString::fromStdString(right.control), right.enabled);
    reloadProductCategories(connection(), *productList);
    productList->setBranchParameter(0);
    productList->refresh();
}

void TMainForm::versionMismatch() {
    // Starting the updater replaces the message, which is shown only when the updater is missing
    // or fails to start. Both callers close the window afterwards.
    if (!startUpdater(options.workingFolder)) showLoginMessage("版本錯誤, 請更新版本.");
}
