#pragma once
// The reports by the names clients ask for (exact, case-sensitive).
#include "server/reports/report_context.h"

#include <string_view>

// Null for a name that is no report.
ReportFunction findReport(std::string_view name);
