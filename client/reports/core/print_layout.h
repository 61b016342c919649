#pragma once
// What the report windows hand to the print preview.
#include "client/reports/core/report_table.h"

#include <QDate>
#include <string>

// Grids wider than this many pixels print in landscape.
constexpr int portraitGridWidth = 701;

inline bool printsLandscape(const ReportTable &grid) { return grid.totalWidth() > portraitGridWidth; }

// "由<from>至<to>", the subtitle of a printed date range.
std::string rangeSubtitle(const QDate &from, const QDate &to);
// "由 <from> 至 <to>", the detail window's title label.
std::string spacedRangeTitle(const QDate &from, const QDate &to);
