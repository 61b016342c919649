#pragma once
// The values of a label settings record that a sheet cannot be laid out
// with: a symbology or paper outside the designer's lists, no (or absurdly
// many) rows or columns, a custom paper of no size.
#include <optional>
#include <string>

#include "common/records/settings_records.h"

// More labels across or down a sheet than any label paper has.
inline constexpr int maxSheetCells = 100;

// True when rows and columns are both 1 to maxSheetCells.
bool sheetCellsInRange(int columns, int rows);

// The message for the first value out of range, or nullopt.
std::optional<std::string> labelSetupProblem(const BarcodeSetup &setup);
