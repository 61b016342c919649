#include "client/shell/spreadsheet/xlsx_filler.h"

#include "client/shell/spreadsheet/partial_file.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xlsx_parts.h"

#include <charconv>
#include <filesystem>
#include <list>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char *cannotWriteText = "無法寫入檔案.";

// Everything of the XML kept, blanks between elements included.
constexpr unsigned keepAll = pugi::parse_full | pugi::parse_ws_pcdata;

// "x:" of "x:sheetData": new elements take the prefix the part already uses.
std::string prefixOf(const pugi::xml_node &node)
{
    const std::string name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
}

std::string referenceOf(const CellAddress &address)
{
    return columnLetters(address.column) + std::to_string(address.row);
}

CellAddress addressOf(const pugi::xml_node &cell)
{
    CellAddress address;
    if (!parseCellReference(cell.attribute("r").value(), address))
        throw SpreadsheetError(damagedFileText);
    return address;
}

// Gives every row and cell the number readers count for one without it, so
// that rows and cells added in between cannot move the others.
void makeReferencesExplicit(pugi::xml_node sheetData)
{
    int rowNumber = 0;
    for (auto row : sheetData.children()) {
        if (!isNamed(row, "row"))
            continue;
        rowNumber = row.attribute("r").as_int(rowNumber + 1);
        if (!row.attribute("r"))
            row.prepend_attribute("r") = rowNumber;
        int columnNumber = 0;
        for (auto cell : row.children()) {
            if (!isNamed(cell, "c"))
                continue;
            if (!cell.attribute("r"))
                cell.prepend_attribute("r") = referenceOf({rowNumber, columnNumber + 1}).c_str();
            columnNumber = addressOf(cell).column;
        }
    }
}

pugi::xml_node rowAt(pugi::xml_node sheetData, int number)
{
    pugi::xml_node next;
    for (auto row : sheetData.children()) {
        if (!isNamed(row, "row"))
            continue;
        const int at = row.attribute("r").as_int();
        if (at == number)
            return row;
        if (at > number) {
            next = row;
            break;
        }
    }
    const std::string name = prefixOf(sheetData) + "row";
    pugi::xml_node row = next ? sheetData.insert_child_before(name.c_str(), next) : sheetData.append_child(name.c_str());
    row.append_attribute("r") = number;
    return row;
}

// The style a new cell takes: its row's when the row has a format of its
// own, else its column's, as a spreadsheet shows the empty cell.
int inheritedStyle(const pugi::xml_node &row, const pugi::xml_node &columns, int column)
{
    if (row.attribute("customFormat").as_bool())
        return row.attribute("s").as_int();
    for (auto range : columns.children())
        if (isNamed(range, "col") && range.attribute("min").as_int() <= column &&
            column <= range.attribute("max").as_int())
            return range.attribute("style").as_int();
    return 0;
}

pugi::xml_node cellAt(pugi::xml_node row, const CellAddress &address, const pugi::xml_node &columns)
{
    pugi::xml_node next;  // the first cell to the right, or what follows the cells
    for (auto node : row.children()) {
        if (node.type() != pugi::node_element)
            continue;
        if (!isNamed(node, "c") || addressOf(node).column > address.column) {
            next = node;
            break;
        }
        if (addressOf(node).column == address.column)
            return node;
    }
    const std::string name = prefixOf(row) + "c";
    pugi::xml_node cell = next ? row.insert_child_before(name.c_str(), next) : row.append_child(name.c_str());
    cell.append_attribute("r") = referenceOf(address).c_str();
    if (const int style = inheritedStyle(row, columns, address.column))
        cell.append_attribute("s") = style;
    // The row's optional hint of its cell range may no longer hold.
    row.remove_attribute("spans");
    return cell;
}

std::string numberText(double number)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

void removeValue(pugi::xml_node cell)
{
    cell.remove_attribute("t");
    for (const char *part : {"f", "v", "is"})
        while (pugi::xml_node old = child(cell, part))
            cell.remove_child(old);
}

// Texts are written inline, so the shared-string part stays as it is.
void writeValue(pugi::xml_node cell, const std::optional<CellValue> &value)
{
    removeValue(cell);
    if (!value)
        return;
    const std::string prefix = prefixOf(cell);
    if (const auto *text = std::get_if<std::string>(&*value)) {
        if (text->empty())
            return;
        cell.append_attribute("t") = "inlineStr";
        pugi::xml_node t = cell.prepend_child((prefix + "is").c_str()).append_child((prefix + "t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(text->c_str());
    } else if (const auto *number = std::get_if<double>(&*value)) {
        cell.prepend_child((prefix + "v").c_str()).text().set(numberText(*number).c_str());
    } else {
        cell.append_attribute("t") = "b";
        cell.prepend_child((prefix + "v").c_str()).text().set(std::get<bool>(*value) ? "1" : "0");
    }
}

void applyEdits(pugi::xml_node worksheet, const CellEdits &edits)
{
    pugi::xml_node sheetData = child(worksheet, "sheetData");
    if (!sheetData)
        throw SpreadsheetError(damagedFileText);
    makeReferencesExplicit(sheetData);
    const pugi::xml_node columns = child(worksheet, "cols");
    for (const auto &[address, value] : edits) {
        if (!isValidCellAddress(address))
            continue;
        writeValue(cellAt(rowAt(sheetData, address.row), address, columns), value);
    }
}

// A formula's stored result belongs to the cells as they were; without it
// the formula is calculated again when the copy is opened.
bool dropFormulaResults(pugi::xml_node worksheet)
{
    bool dropped = false;
    for (auto row : child(worksheet, "sheetData").children())
        for (auto cell : row.children()) {
            if (!isNamed(cell, "c") || !child(cell, "f"))
                continue;
            while (pugi::xml_node result = child(cell, "v")) {
                cell.remove_child(result);
                dropped = true;
            }
            dropped = cell.remove_attribute("t") || dropped;
        }
    return dropped;
}

void hideAllSheetsBut(pugi::xml_node workbook, std::size_t shown)
{
    std::size_t index = 0;
    for (auto sheet : child(workbook, "sheets").children()) {
        if (!isNamed(sheet, "sheet"))
            continue;
        if (index++ == shown)
            sheet.remove_attribute("state");
        else if (std::string(sheet.attribute("state").value()) != "veryHidden")
            (sheet.attribute("state") ? sheet.attribute("state") : sheet.append_attribute("state")) = "hidden";
    }
    if (pugi::xml_node view = child(child(workbook, "bookViews"), "workbookView")) {
        view.remove_attribute("firstSheet");
        (view.attribute("activeTab") ? view.attribute("activeTab") : view.append_attribute("activeTab")) =
            static_cast<unsigned>(shown);
    }
}

std::string xmlText(const pugi::xml_document &document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// The parts written into the package; libzip reads them when it closes it.
class PartWriter {
public:
    explicit PartWriter(zip_t *archive) : archive(archive) {}

    void replace(const std::string &name, std::string data)
    {
        const std::string &kept = written.emplace_back(std::move(data));
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        zip_source_t *source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
        if (index < 0 || !source || zip_file_replace(archive, zip_uint64_t(index), source, 0) < 0) {
            zip_source_free(source);
            throw SpreadsheetError(cannotWriteText);
        }
    }

private:
    zip_t *archive;
    std::list<std::string> written;
};

// Removes every element under the root for which `unwanted` holds; true
// when one was removed.
template <class Unwanted>
bool removeChildren(pugi::xml_node root, Unwanted unwanted)
{
    bool removed = false;
    for (pugi::xml_node node = root.first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (unwanted(node))
            removed = root.remove_child(node) || removed;
        node = next;
    }
    return removed;
}

// The calculation chain lists the formula cells in the order a spreadsheet
// program last calculated them. It is only a cache, rebuilt when missing,
// but a chain that names a cell whose formula was written over makes the
// program report the copy as damaged: with every formula calculated afresh
// anyway, the copy goes without it.
void dropCalculationChain(zip_t *archive, PartWriter &parts)
{
    const std::string chain = "xl/calcChain.xml";
    const zip_int64_t index = zip_name_locate(archive, chain.c_str(), 0);
    if (index < 0)
        return;
    if (zip_delete(archive, zip_uint64_t(index)) < 0)
        throw SpreadsheetError(cannotWriteText);
    const std::string relations = "xl/_rels/workbook.xml.rels";
    pugi::xml_document related = parseXml(readPart(archive, relations, true), keepAll);
    if (removeChildren(related.document_element(), [](pugi::xml_node relation) {
            return std::string_view(relation.attribute("Type").value()).ends_with("/calcChain");
        }))
        parts.replace(relations, xmlText(related));
    const std::string types = "[Content_Types].xml";
    pugi::xml_document typed = parseXml(readPart(archive, types, true), keepAll);
    if (removeChildren(typed.document_element(), [&](pugi::xml_node type) {
            return "/" + chain == type.attribute("PartName").value();
        }))
        parts.replace(types, xmlText(typed));
}

void fillPackage(const std::string &package, const WorkbookEdits &edits, std::optional<std::size_t> onlySheet)
{
    int error = 0;
    ZipArchive archive(zip_open(package.c_str(), 0, &error));
    if (!archive)
        throw SpreadsheetError(damagedFileText);
    PartWriter parts(archive.get());
    const std::vector<SheetPart> sheets = sheetParts(archive.get());
    for (std::size_t index = 0; index < sheets.size(); ++index) {
        const std::string &part = sheets[index].path;
        pugi::xml_document document = parseXml(readPart(archive.get(), part, true), keepAll);
        const auto edited = edits.find(index);
        if (edited != edits.end())
            applyEdits(document.document_element(), edited->second);
        if (dropFormulaResults(document.document_element()) || edited != edits.end())
            parts.replace(part, xmlText(document));
    }
    dropCalculationChain(archive.get(), parts);
    if (onlySheet && sheets.size() > 1) {
        pugi::xml_document workbook = parseXml(readPart(archive.get(), "xl/workbook.xml", true), keepAll);
        hideAllSheetsBut(workbook.document_element(), *onlySheet);
        parts.replace("xl/workbook.xml", xmlText(workbook));
    }
    if (zip_close(archive.get()) < 0)
        throw SpreadsheetError(cannotWriteText);
    archive.release();
}

} // namespace

void writeFilledXlsx(const std::string &source, const std::string &target, const WorkbookEdits &edits,
                     std::optional<std::size_t> onlySheet)
{
    writeThroughPartialFile(target, [&](const std::string &partial) {
        std::error_code error;
        fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
        if (!error)
            fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
        if (error)
            throw SpreadsheetError("無法複製 " + source + ".");
        fillPackage(partial, edits, onlySheet);
    });
}
