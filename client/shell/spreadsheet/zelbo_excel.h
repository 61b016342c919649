#pragma once
// Reading and filling spreadsheet files for the client windows: imports read
// cell texts, exports fill a new workbook and save it, the delivery note fills
// a template and prints it.
//
// The cells are held in memory: .xlsx and legacy .xls files are read whole.
// A workbook read from an .xlsx file is written as a copy of that file with
// only the written cells changed, so it keeps its fonts, borders, widths,
// merged cells, pictures, print area and page set-up; any other workbook is
// written as a plain .xlsx of its cells. A file that was read is never
// written over: saving it goes to a copy of its own, see save(). Apart from
// the constructor nothing throws; failures give empty texts or a false result
// with lastError().
#include "client/shell/spreadsheet/workbook_model.h"
#include "client/shell/spreadsheet/xlsx_filler.h"

#include <cstddef>
#include <optional>
#include <string>

class TZelboExcel {
public:
    // Opens the file when it exists and activates its first sheet. An empty
    // name, or one that names no file, starts a new workbook with one sheet
    // and empties fileName(). Throws SpreadsheetError when an existing file
    // cannot be read as a spreadsheet.
    explicit TZelboExcel(const std::string &fileName = {});
    ~TZelboExcel();
    TZelboExcel(const TZelboExcel &) = delete;
    TZelboExcel &operator=(const TZelboExcel &) = delete;

    // The workbook has no window of its own, so there is nothing to show;
    // kept for the callers that hide the spreadsheet while they work.
    void setVisible(bool visible);

    // The text a person sees in the cell of the active sheet, without blanks
    // around it (full-width and no-break spaces too); empty without a
    // workbook or outside the sheet.
    std::string getCellText(int column, int row) const;

    // Stores a text (kept as text, leading zeros and all) or a number in the
    // cell of the active sheet. An empty text clears the cell.
    void setCellValue(int column, int row, const std::string &value);
    void setCellValue(int column, int row, double value);

    // Makes sheet `index` (from 1) active when it exists.
    void activateSheet(int index);

    // Prints the active sheet through LibreOffice. False when LibreOffice is
    // not installed, no temporary file can be written or the print fails.
    bool printOut();

    // Saves under the workbook's current name: the file it was last saved
    // as, or for a workbook read from a file, the copy "x-filled.xlsx" beside
    // "x.xls" or "x.xlsx". A new workbook that was never saved has no name:
    // false.
    bool save();

    // Saves as an .xlsx file under `name` (".xls" becomes ".xlsx"). The name
    // of the file the workbook was read from, before or after that change,
    // saves its copy "x-filled.xlsx" instead. fileName() does not change.
    bool saveAs(const std::string &name);

    // Closes the workbook without saving.
    void quit();

    bool workbookOpen() const { return isOpen; }
    const std::string &fileName() const { return openedName; }
    // Where the last successful save wrote the workbook.
    const std::string &savedFileName() const { return lastSaved; }
    // Why the last printOut, save or saveAs failed.
    const std::string &lastError() const { return error; }

private:
    bool writeTo(const std::string &requestedName);
    void writeFile(const std::string &path, std::optional<std::size_t> onlySheet) const;
    std::string saveTarget(const std::string &requestedName) const;
    Sheet *activeSheet();
    const Sheet *activeSheet() const;

    WorkbookModel model;
    std::size_t activeIndex = 0;
    bool isOpen = false;
    std::string openedName;   // the name given to the constructor, empty for a new workbook
    std::string sourcePath;   // the file the workbook was read from; never written over
    std::string packagePath;  // the source when it is an .xlsx file, whose copy keeps its formatting
    WorkbookEdits edits;      // cells written since it was read
    std::string workbookPath; // the name save() uses, empty for a new workbook never saved
    std::string lastSaved;
    std::string error;
};
