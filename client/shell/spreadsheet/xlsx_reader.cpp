/*
 * Loads every sheet of an .xlsx package into a WorkbookModel. The shared-string table is read
 * once, then each sheet part from sheetParts is walked row by row and cell by cell. Each cell's
 * type attribute decides whether its text becomes a string, a truth value or a number, and cells
 * with no value stay out of the model. Positions fall back to counting when rows or cells carry no
 * reference. Any inconsistency throws SpreadsheetError as a damaged file.
 */
#include "client/shell/spreadsheet/xlsx_reader.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xlsx_parts.h"

#include <charconv>
#include <cstring>

namespace {

// A rich text (<si> or <is>) joined from its runs; phonetic hints are left out.
std::string richText(const pugi::xml_node &node)
{
    std::string text;
    // Only direct <t> children and the <t> of each <r> run are joined; any other child is skipped.
    for (auto part : node.children()) {
        if (isNamed(part, "t"))
            text += part.text().get();
        else if (isNamed(part, "r"))
            text += child(part, "t").text().get();
    }
    return text;
}

std::vector<std::string> readSharedStrings(zip_t *archive)
{
    std::vector<std::string> strings;
    const std::string data = readPart(archive, "xl/sharedStrings.xml", false);
    // The part is optional: without it the table is empty, and any "s" cell then fails its index
    // check.
    if (data.empty())
        return strings;
    const auto document = parseXml(data);
    for (auto item : document.document_element().children())
        if (isNamed(item, "si"))
            strings.push_back(richText(item));
    return strings;
}

bool parseNumber(const char *text, double &number)
{
    const char *end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, number);
    // The whole text must be consumed, so "1.5" passes while "1.5x" and "" fail.
    return result.ec == std::errc() && result.ptr == end;
}

void readCell(const pugi::xml_node &cell, const CellAddress &address, const std::vector<std::string> &sharedStrings,
              Sheet &sheet)
{
    // A cell with no t attribute is read as a number.
    const std::string type = cell.attribute("t").as_string("n");
    const char *value = child(cell, "v").text().get();
    if (type == "inlineStr") {
        sheet.cells[address] = richText(child(cell, "is"));
    } else if (type == "s") {
        const unsigned long index = std::strtoul(value, nullptr, 10);
        // strtoul gives 0 for an empty text, so emptiness is rejected separately; an index at or
        // past the table's end means the file is damaged.
        if (*value == '\0' || index >= sharedStrings.size())
            throw SpreadsheetError(damagedFileText);
        sheet.cells[address] = sharedStrings[index];
    } else if (type == "str" || type == "e") {
        sheet.cells[address] = std::string(value);
    } else if (*value == '\0') {
        return;
    } else if (type == "b") {
        // Only "1" is true; any other text reads as false.
        sheet.cells[address] = std::strcmp(value, "1") == 0;
    } else {
        double number = 0;
        if (!parseNumber(value, number))
            throw SpreadsheetError(damagedFileText);
        sheet.cells[address] = number;
    }
}

Sheet readSheet(zip_t *archive, const std::string &name, const std::string &path,
                const std::vector<std::string> &sharedStrings)
{
    Sheet sheet;
    sheet.name = name;
    const auto document = parseXml(readPart(archive, path, true));
    int rowNumber = 0;
    for (auto row : child(document.document_element(), "sheetData").children()) {
        if (!isNamed(row, "row"))
            continue;
        // Writers may leave out the r attributes; then rows and cells follow on.
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        int columnNumber = 0;
        for (auto cell : row.children()) {
            if (!isNamed(cell, "c"))
                continue;
            // A cell without r takes the column after the previous cell in its row, starting at 1;
            // with r, the parsed reference replaces the counted address.
            CellAddress address{rowNumber, columnNumber + 1};
            const char *reference = cell.attribute("r").value();
            if (*reference != '\0' && !parseCellReference(reference, address))
                throw SpreadsheetError(damagedFileText);
            if (!isValidCellAddress(address))
                throw SpreadsheetError(damagedFileText);
            // Carrying the parsed column forward lets a following unreferenced cell continue from
            // it, so after "D2" a bare cell becomes E2.
            columnNumber = address.column;
            readCell(cell, address, sharedStrings, sheet);
        }
    }
    return sheet;
}

} // namespace

WorkbookModel readXlsx(const std::string &path)
{
    int error = 0;
    ZipArchive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        throw SpreadsheetError(damagedFileText);  // its first bytes said it is one

    const auto sharedStrings = readSharedStrings(archive.get());
    WorkbookModel model;
    for (const SheetPart &part : sheetParts(archive.get()))
        model.sheets.push_back(readSheet(archive.get(), part.name, part.path, sharedStrings));
    // A package whose workbook lists no sheets is refused.
    if (model.sheets.empty())
        throw SpreadsheetError("活頁簿沒有工作表.");
    return model;
}
