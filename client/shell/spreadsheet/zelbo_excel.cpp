/*
 * Implements TZelboExcel. The constructor reads a spreadsheet into a WorkbookModel or starts a new
 * one; the cell setters change the model and also record each write in `edits`, by sheet. When the
 * workbook is written, packagePath decides the route: an .xlsx source is copied with `edits`
 * applied, and anything else is written from the model. sourcePath steers saveTarget away from the
 * file that was read. Printing writes the active sheet alone to a temporary .xlsx and hands it to
 * LibreOffice; later failures land in `error` and a false result.
 */
#include "client/shell/spreadsheet/zelbo_excel.h"

#include "client/shell/spreadsheet/file_kind.h"
#include "client/shell/spreadsheet/office_printer.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/temporary_folder.h"
#include "client/shell/spreadsheet/xls_reader.h"
#include "client/shell/spreadsheet/xlsx_reader.h"
#include "client/shell/spreadsheet/xlsx_writer.h"
#include "common/core/blank_text.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Only .xlsx and .xls are read; any other kind throws.
WorkbookModel readWorkbook(const std::string &path, SpreadsheetFileKind kind)
{
    switch (kind) {
    case SpreadsheetFileKind::xlsx:
        return readXlsx(path);
    case SpreadsheetFileKind::xls:
        return readXls(path);
    default:
        throw SpreadsheetError("不是試算表檔案.");
    }
}

bool hasExtension(const fs::path &path, const char *extension)
{
    // The extension is compared case-insensitively, so "Report.XLS" matches ".xls".
    std::string actual = path.extension().string();
    std::transform(actual.begin(), actual.end(), actual.begin(), [](unsigned char c) { return std::tolower(c); });
    return actual == extension;
}

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code errorA, errorB;
    const fs::path canonicalA = fs::weakly_canonical(a, errorA);
    const fs::path canonicalB = fs::weakly_canonical(b, errorB);
    // When either path cannot be resolved, the two texts are compared as given.
    return errorA || errorB ? a == b : canonicalA == canonicalB;
}

// Without the blanks around it, the full-width and no-break spaces included:
// a cell of blanks only reads as empty, as it looks.
std::string trimmed(const std::string &text)
{
    // Every byte up to the space, control bytes included, is trimmed here; the rest goes through
    // withoutSurroundingBlanks.
    const auto isBlank = [](unsigned char c) { return c <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For an all-blank text, first is not before last, and the empty view keeps an end iterator
    // from being dereferenced.
    const std::string_view rest = first < last ? std::string_view(&*first, std::size_t(last - first)) : "";
    return std::string(withoutSurroundingBlanks(rest));
}

} // namespace

TZelboExcel::TZelboExcel(const std::string &fileName)
    : openedName(fileName)
{
    std::error_code error;
    // exists reports failure through `error` instead of throwing, so a path that cannot be checked
    // also starts a new workbook.
    if (fileName.empty() || !fs::exists(fileName, error)) {
        model = newWorkbookModel();
        openedName.clear();
    } else {
        try {
            const SpreadsheetFileKind kind = spreadsheetFileKind(fileName);
            model = readWorkbook(fileName, kind);
            // Only an .xlsx source keeps its package for filling; an .xls one is later written as
            // a plain .xlsx of its cells.
            if (kind == SpreadsheetFileKind::xlsx)
                packagePath = fileName;
        } catch (const SpreadsheetError &failure) {
            throw SpreadsheetError("無法開啟試算表檔案 " + fileName + ": " + failure.what());
        }
        sourcePath = fileName;
        workbookPath = fileName;
    }
    isOpen = true;
    // isOpen must be set first, since activateSheet does nothing while it is false.
    activateSheet(1);
}

TZelboExcel::~TZelboExcel() { quit(); }

void TZelboExcel::setVisible(bool) {}

const Sheet *TZelboExcel::activeSheet() const
{
    // Null after quit, or when the index is past the last sheet.
    return isOpen && activeIndex < model.sheets.size() ? &model.sheets[activeIndex] : nullptr;
}

Sheet *TZelboExcel::activeSheet()
{
    // The const lookup is shared; the const is cast away because the object itself is not const on
    // this path.
    return const_cast<Sheet *>(std::as_const(*this).activeSheet());
}

std::string TZelboExcel::getCellText(int column, int row) const
{
    const Sheet *sheet = activeSheet();
    if (!sheet)
        return {};
    const auto cell = sheet->cells.find(CellAddress{row, column});
    return cell == sheet->cells.end() ? std::string() : trimmed(cellDisplayText(cell->second));
}

void TZelboExcel::setCellValue(int column, int row, const std::string &value)
{
    Sheet *sheet = activeSheet();
    const CellAddress address{row, column};
    if (!sheet || !isValidCellAddress(address))
        return;
    // An empty text erases the cell from the model and records an empty edit, so a filled copy
    // empties that cell but keeps its formatting.
    if (value.empty()) {
        sheet->cells.erase(address);
        edits[activeIndex][address] = std::nullopt;
    } else {
        sheet->cells[address] = value;
        // The text is stored as a string, so "007" stays "007" and is not turned into the number
        // 7.
        edits[activeIndex][address] = value;
    }
}

void TZelboExcel::setCellValue(int column, int row, double value)
{
    Sheet *sheet = activeSheet();
    const CellAddress address{row, column};
    // A missing sheet or an invalid address leaves both the model and the edits unchanged.
    if (sheet && isValidCellAddress(address)) {
        sheet->cells[address] = value;
        edits[activeIndex][address] = value;
    }
}

void TZelboExcel::activateSheet(int index)
{
    // Sheet numbers from 1 map to indices from 0; a number out of range keeps the current sheet.
    if (isOpen && index >= 1 && std::size_t(index) <= model.sheets.size())
        activeIndex = std::size_t(index - 1);
}

bool TZelboExcel::printOut()
{
    if (!activeSheet()) {
        error = "沒有開啟的活頁簿.";
        return false;
    }
    const auto program = findOfficeProgram();
    if (!program) {
        error = "找不到 LibreOffice (soffice), 無法列印.";
        return false;
    }
    // The folder object is kept until printOut returns, past the print call that uses the file in
    // it.
    const TemporaryFolder scratch;
    if (!scratch.made()) {
        error = scratch.error() + " 無法列印.";
        return false;
    }
    const std::string path = (scratch.path() / "print.xlsx").string();
    try {
        // Only the active sheet: a filled copy hides the other sheets, and a model written afresh
        // holds that sheet alone.
        writeFile(path, activeIndex);
    } catch (const SpreadsheetError &failure) {
        error = failure.what();
        return false;
    }
    return printWithOffice(*program, path, error);
}

void TZelboExcel::writeFile(const std::string &path, std::optional<std::size_t> onlySheet) const
{
    // The source package with the edits made since reading; packagePath is empty for a new
    // workbook and for an .xls source, whose models are written whole.
    if (!packagePath.empty())
        writeFilledXlsx(packagePath, path, edits, onlySheet);
    else if (onlySheet)
        writeXlsx(WorkbookModel{{model.sheets[*onlySheet]}}, path);
    else
        writeXlsx(model, path);
}

std::string TZelboExcel::saveTarget(const std::string &requestedName) const
{
    fs::path target = requestedName;
    if (hasExtension(target, ".xls"))
        target.replace_extension(".xlsx");
    // Example: from source "a.xls", a request for "a.xls" becomes "a.xlsx"; since the request
    // names the source, the save goes to "a-filled.xlsx" beside it. A request for "b.xls" just
    // becomes "b.xlsx".
    if (sourcePath.empty() || !(sameFile(requestedName, sourcePath) || sameFile(target.string(), sourcePath)))
        return target.string();
    // The source's name saves to a copy of its own: for "x.xls", "x.xlsx"
    // may well be another file the program knows nothing of.
    const fs::path source = sourcePath;
    return (source.parent_path() / (source.stem().string() + "-filled.xlsx")).string();
}

bool TZelboExcel::writeTo(const std::string &requestedName)
{
    if (!isOpen) {
        error = "沒有開啟的活頁簿.";
        return false;
    }
    if (requestedName.empty()) {
        error = "活頁簿還沒有檔名.";
        return false;
    }
    const std::string target = saveTarget(requestedName);
    try {
        writeFile(target, std::nullopt);
    } catch (const SpreadsheetError &failure) {
        error = std::string("無法儲存 ") + target + ": " + failure.what();
        return false;
    }
    // save() then uses the name actually written, so later saves go back to the same copy.
    workbookPath = target;
    lastSaved = target;
    return true;
}

// A workbook never saved and not read from a file has an empty workbookPath, which writeTo
// refuses.
bool TZelboExcel::save() { return writeTo(workbookPath); }

bool TZelboExcel::saveAs(const std::string &name) { return writeTo(name); }

void TZelboExcel::quit()
{
    // This also runs from the destructor; afterwards activeSheet is null, so every cell call and
    // printout is refused.
    model = WorkbookModel{};
    edits.clear();
    packagePath.clear();
    activeIndex = 0;
    isOpen = false;
}
