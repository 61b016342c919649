#pragma once
// Filling a workbook that was read from an .xlsx file without losing
// anything of it: the copy is the original package with only the written
// cells changed in their sheet parts, so fonts, borders, column widths,
// merged cells, pictures, print area and page set-up stay exactly as the
// file has them.
#include "client/shell/spreadsheet/workbook_model.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

// Cells written, by sheet (from 0); an empty value empties the cell and keeps
// its formatting.
using CellEdits = std::map<CellAddress, std::optional<CellValue>>;
using WorkbookEdits = std::map<std::size_t, CellEdits>;

// Writes `source` with `edits` to `target`, through a partial file. Formulas
// lose their stored results (and the package its calculation chain), so
// whatever opens the copy calculates them from the written cells. With `onlySheet`, every other sheet is hidden in the
// copy (a printout of that sheet alone). Throws SpreadsheetError.
void writeFilledXlsx(const std::string &source, const std::string &target, const WorkbookEdits &edits,
                     std::optional<std::size_t> onlySheet = std::nullopt);
