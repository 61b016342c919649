#pragma once
// The pieces of an .xlsx package that reading a workbook and filling a
// template share: its zip parts, their XML, and where each sheet lives.
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zip.h>

struct ZipDiscarder {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscarder>;

// The bytes of one part; an empty text for a missing part that is not
// required. Throws SpreadsheetError.
std::string readPart(zip_t *archive, const std::string &name, bool required);

// Throws SpreadsheetError (the file is damaged) when `data` is not
// well-formed.
pugi::xml_document parseXml(const std::string &data,
                            unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single);

// Element names may carry any namespace prefix ("x:sheet").
bool isNamed(const pugi::xml_node &node, const char *name);
pugi::xml_node child(const pugi::xml_node &parent, const char *name);

struct SheetPart {
    std::string name;
    std::string path;  // inside the package, "xl/worksheets/sheet1.xml"
};

// Every sheet in workbook order. Throws SpreadsheetError.
std::vector<SheetPart> sheetParts(zip_t *archive);
