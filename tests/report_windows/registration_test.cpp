// The main window's F10 finds the warehouse report window through the module
// registry; the supplier dialog finds the supplier report.
#include "client/reports/windows/branch_report_form.h"
#include "client/reports/windows/report_windows.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/partners/supplier_report_hook.h"
#include "tests/support/test_application.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ReportRegistration, WarehouseReportAndSupplierReportAreRegistered) {
    testApplication();
    clearModuleRegistry();
    EXPECT_FALSE(hasModuleWindow(Module::branchReport));
    registerReportWindows();
    EXPECT_TRUE(supplierReportRegistered());
    WWWconnection unused;
    const std::unique_ptr<ModuleWindow> window = createModuleWindow(Module::branchReport, nullptr, unused);
    ASSERT_TRUE(window);
    auto *report = dynamic_cast<TBranchReportForm *>(window.get());
    ASSERT_TRUE(report);
    EXPECT_EQ(window->branchCombo(), report->branch);
    EXPECT_EQ(report->windowTitle(), "倉庫報表");
    // The stock take is not there yet: its button waits for it.
    EXPECT_FALSE(report->stockButton->isEnabled());
    clearModuleRegistry();
}
