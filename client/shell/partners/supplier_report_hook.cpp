/*
 * Keeps the single report opener in a function-local static that is built on first use.
 * Registering again replaces the opener, and opening with none registered does nothing.
 */
#include "client/shell/partners/supplier_report_hook.h"

namespace {

SupplierReportOpener &registeredOpener() {
    static SupplierReportOpener opener;
    return opener;
}

}  // namespace

void registerSupplierReport(SupplierReportOpener opener) { registeredOpener() = std::move(opener); }

bool supplierReportRegistered() { return bool(registeredOpener()); }

void openSupplierReport(QWidget *owner, WWWconnection &connection, std::int32_t supplierOid, const std::string &name) {
    if (registeredOpener()) registeredOpener()(owner, connection, supplierOid, name);
}
