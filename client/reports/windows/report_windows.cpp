#include "client/reports/windows/report_windows.h"

#include "client/reports/windows/branch_report_form.h"
#include "client/reports/windows/report_form.h"
#include "client/shell/modules/module_registry.h"

void registerReportWindows() {
    registerModuleWindow(Module::branchReport,
                         [](QWidget *owner) { return std::make_unique<TBranchReportForm>(owner); });
}

void showCompanyReport(QWidget *owner, WWWconnection *connection) {
    TReportForm report(owner);
    report.connection = connection;
    report.exec();
}
