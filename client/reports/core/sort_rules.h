#pragma once
// Whether a report window lets its grid be sorted by a header click. The
// grid orders number texts by value and keeps the totals row last.
enum class ReportWindow { company, branch, supplier, detail, productMovement };

bool sortAllowed(ReportWindow window, int gridRows);
