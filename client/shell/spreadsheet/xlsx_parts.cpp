/*
 * Reads parts of an .xlsx zip package into memory, parses them as XML and matches element names by
 * their local name, so any namespace prefix is accepted. sheetParts joins the workbook's <sheet>
 * list with the workbook relationships to find where each sheet's part lives, in the order the
 * workbook lists them. A missing required part, an unreadable part or malformed XML throws
 * SpreadsheetError as a damaged file.
 */
#include "client/shell/spreadsheet/xlsx_parts.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <cstring>

namespace {

// A part larger than this is not a sheet someone filled by hand.
constexpr zip_uint64_t maxPartSize = 256u * 1024 * 1024;

// Everything after the last colon, so "x:sheet" gives "sheet" and "sheet" stays as it is.
const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// The relationship id of a <sheet>, whatever prefix its namespace has.
std::string relationshipId(const pugi::xml_node &sheet)
{
    // The plain "id" attribute is skipped and only a prefixed one such as "r:id" counts; the first
    // such attribute wins, and an empty text comes back when there is none.
    for (auto attribute : sheet.attributes()) {
        const std::string name = attribute.name();
        if (name != "id" && name.size() > 3 && name.ends_with(":id"))
            return attribute.value();
    }
    return {};
}

// Relationship targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml"
// becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" only loses its slash.
std::string partPath(std::string target)
{
    if (target.starts_with('/'))
        return target.substr(1);
    return "xl/" + target;
}

} // namespace

std::string readPart(zip_t *archive, const std::string &name, bool required)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0) {
        if (required)
            throw SpreadsheetError(damagedFileText);
        return {};
    }
    // The size must be known and within the limit before a buffer of that size is allocated.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > maxPartSize)
        throw SpreadsheetError("試算表檔案太大, 無法讀取.");
    // The deleter closes the entry on every exit, the throws below included.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(zip_fopen(archive, name.c_str(), 0), zip_fclose);
    if (!file)
        throw SpreadsheetError(damagedFileText);
    std::string data(stat.size, '\0');
    zip_int64_t done = 0;
    // zip_fread may return fewer bytes than asked, so reading loops; a zero or negative count
    // before the stated size is reached means the part cannot be read.
    while (done < zip_int64_t(data.size())) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + done, data.size() - done);
        if (n <= 0)
            throw SpreadsheetError(damagedFileText);
        done += n;
    }
    return data;
}

pugi::xml_document parseXml(const std::string &data, unsigned options)
{
    pugi::xml_document document;
    const auto result = document.load_buffer(data.data(), data.size(), options);
    if (!result)
        throw SpreadsheetError(damagedFileText);
    return document;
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

std::vector<SheetPart> sheetParts(zip_t *archive)
{
    const auto relations = parseXml(readPart(archive, "xl/_rels/workbook.xml.rels", true));
    const auto workbook = parseXml(readPart(archive, "xl/workbook.xml", true));
    std::vector<SheetPart> parts;
    // A workbook without <sheets> gives a null node, which has no children, so the list comes back
    // empty.
    for (auto sheet : child(workbook.document_element(), "sheets").children()) {
        if (!isNamed(sheet, "sheet"))
            continue;
        const std::string id = relationshipId(sheet);
        std::string target;
        // Every relationship is scanned; when several carry the same Id, the last one's target is
        // kept.
        for (auto relation : relations.document_element().children())
            if (isNamed(relation, "Relationship") && id == relation.attribute("Id").value())
                target = relation.attribute("Target").value();
        if (target.empty())
            throw SpreadsheetError(damagedFileText);
        parts.push_back({sheet.attribute("name").value(), partPath(target)});
    }
    return parts;
}
