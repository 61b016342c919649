/*
 * Wires the report windows into the client: the branch report is registered as a module window,
 * the supplier report as the supplier dialog's hook, and the company report opens modally on
 * demand.
 */
#include "client/reports/windows/report_windows.h"

#include "client/reports/windows/branch_report_form.h"
#include "client/reports/windows/report_form.h"
#include "client/reports/windows/supplier_report_form.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/partners/supplier_report_hook.h"

void registerReportWindows() {
    registerModuleWindow(Module::branchReport,
                         [](QWidget *owner) { return std::make_unique<TBranchReportForm>(owner); });
    registerSupplierReport([](QWidget *owner, WWWconnection &connection, std::int32_t supplierOid,
                              const std::string &name) {
        showSupplierReport(owner, &connection, supplierOid, QString::fromStdString(name));
    });
}

void showCompanyReport(QWidget *owner, WWWconnection *connection) {
    // The form lives on the stack and is destroyed once exec returns.
    TReportForm report(owner);
    report.connection = connection;
    report.exec();
}
