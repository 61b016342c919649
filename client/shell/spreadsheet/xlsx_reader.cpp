#include "client/shell/spreadsheet/xlsx_reader.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <zip.h>

namespace {

// A worksheet part larger than this is not a sheet someone filled by hand.
constexpr zip_uint64_t maxPartSize = 256u * 1024 * 1024;

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

std::string readPart(zip_t *archive, const std::string &name, bool required)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0) {
        if (required)
            throw SpreadsheetError("missing part " + name);
        return {};
    }
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > maxPartSize)
        throw SpreadsheetError("part too large: " + name);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(zip_fopen(archive, name.c_str(), 0), zip_fclose);
    if (!file)
        throw SpreadsheetError("cannot read part " + name);
    std::string data(stat.size, '\0');
    zip_int64_t done = 0;
    while (done < zip_int64_t(data.size())) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + done, data.size() - done);
        if (n <= 0)
            throw SpreadsheetError("cannot read part " + name);
        done += n;
    }
    return data;
}

pugi::xml_document parseXml(const std::string &data, const std::string &name)
{
    pugi::xml_document document;
    // Keep a cell text that is nothing but blanks.
    const auto result = document.load_buffer(data.data(), data.size(),
                                             pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw SpreadsheetError("bad XML in " + name + ": " + result.description());
    return document;
}

// Element names may carry any namespace prefix ("x:sheet").
const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isNamed(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

pugi::xml_node child(const pugi::xml_node &parent, const char *name)
{
    for (auto node : parent.children())
        if (isNamed(node, name))
            return node;
    return {};
}

// The relationship id of a <sheet>, whatever prefix its namespace has.
std::string relationshipId(const pugi::xml_node &sheet)
{
    for (auto attribute : sheet.attributes()) {
        const std::string name = attribute.name();
        if (name != "id" && name.size() > 3 && name.ends_with(":id"))
            return attribute.value();
    }
    return {};
}

// A rich text (<si> or <is>) joined from its runs; phonetic hints are left out.
std::string richText(const pugi::xml_node &node)
{
    std::string text;
    for (auto part : node.children()) {
        if (isNamed(part, "t"))
            text += part.text().get();
        else if (isNamed(part, "r"))
            text += child(part, "t").text().get();
    }
    return text;
}

std::string partPath(std::string target)
{
    if (target.starts_with('/'))
        return target.substr(1);
    return "xl/" + target;
}

std::vector<std::string> readSharedStrings(zip_t *archive)
{
    std::vector<std::string> strings;
    const std::string data = readPart(archive, "xl/sharedStrings.xml", false);
    if (data.empty())
        return strings;
    const auto document = parseXml(data, "xl/sharedStrings.xml");
    for (auto item : document.document_element().children())
        if (isNamed(item, "si"))
            strings.push_back(richText(item));
    return strings;
}

bool parseNumber(const char *text, double &number)
{
    const char *end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, number);
    return result.ec == std::errc() && result.ptr == end;
}

void readCell(const pugi::xml_node &cell, const CellAddress &address, const std::vector<std::string> &sharedStrings,
              Sheet &sheet)
{
    const std::string type = cell.attribute("t").as_string("n");
    const char *value = child(cell, "v").text().get();
    if (type == "inlineStr") {
        sheet.cells[address] = richText(child(cell, "is"));
    } else if (type == "s") {
        const unsigned long index = std::strtoul(value, nullptr, 10);
        if (*value == '\0' || index >= sharedStrings.size())
            throw SpreadsheetError("shared string out of range at " + columnLetters(address.column) +
                                   std::to_string(address.row));
        sheet.cells[address] = sharedStrings[index];
    } else if (type == "str" || type == "e") {
        sheet.cells[address] = std::string(value);
    } else if (*value == '\0') {
        return;
    } else if (type == "b") {
        sheet.cells[address] = std::strcmp(value, "1") == 0;
    } else {
        double number = 0;
        if (!parseNumber(value, number))
            throw SpreadsheetError("bad number at " + columnLetters(address.column) + std::to_string(address.row));
        sheet.cells[address] = number;
    }
}

Sheet readSheet(zip_t *archive, const std::string &name, const std::string &path,
                const std::vector<std::string> &sharedStrings)
{
    Sheet sheet;
    sheet.name = name;
    const auto document = parseXml(readPart(archive, path, true), path);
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
            CellAddress address{rowNumber, columnNumber + 1};
            const char *reference = cell.attribute("r").value();
            if (*reference != '\0' && !parseCellReference(reference, address))
                throw SpreadsheetError(std::string("bad cell reference ") + reference);
            if (!isValidCellAddress(address))
                throw SpreadsheetError("cell outside the sheet in " + path);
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
        throw SpreadsheetError("not an .xlsx file: " + path);

    const auto relations = parseXml(readPart(archive.get(), "xl/_rels/workbook.xml.rels", true), "workbook rels");
    const auto workbook = parseXml(readPart(archive.get(), "xl/workbook.xml", true), "xl/workbook.xml");
    const auto sharedStrings = readSharedStrings(archive.get());

    WorkbookModel model;
    for (auto sheet : child(workbook.document_element(), "sheets").children()) {
        if (!isNamed(sheet, "sheet"))
            continue;
        const std::string id = relationshipId(sheet);
        std::string target;
        for (auto relation : relations.document_element().children())
            if (isNamed(relation, "Relationship") && id == relation.attribute("Id").value())
                target = relation.attribute("Target").value();
        if (target.empty())
            throw SpreadsheetError("sheet without a part: " + std::string(sheet.attribute("name").value()));
        model.sheets.push_back(readSheet(archive.get(), sheet.attribute("name").value(), partPath(target), sharedStrings));
    }
    if (model.sheets.empty())
        throw SpreadsheetError("workbook without sheets: " + path);
    return model;
}
