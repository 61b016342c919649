#pragma once
// The supplier dialog's "供應商採購" opens the supplier purchases report,
// which lives with the report windows. That library registers the opener
// here (from the program's start-up); until then the button is disabled.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// Opens the report owned by `owner` over the lent connection, already
// queried for the supplier, modally.
using SupplierReportOpener =
    std::function<void(QWidget *owner, WWWconnection &connection, std::int32_t supplierOid, const std::string &name)>;

void registerSupplierReport(SupplierReportOpener opener);
bool supplierReportRegistered();
// Does nothing while no report is registered.
void openSupplierReport(QWidget *owner, WWWconnection &connection, std::int32_t supplierOid, const std::string &name);
