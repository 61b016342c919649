#pragma once
// Looking inside an .xlsx package: its parts as written, and whether a filled
// copy kept everything of its template but the cell values.
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <zip.h>

// Every part of the package by name, uncompressed; empty when it is no zip.
inline std::map<std::string, std::string> packageParts(const std::string &path)
{
    std::map<std::string, std::string> parts;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        std::string &data = parts[zip_get_name(archive, zip_uint64_t(i), 0)];
        if (zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            char buffer[4096];
            zip_int64_t n;
            while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
                data.append(buffer, std::size_t(n));
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return parts;
}

// A worksheet's XML with its cells left out: the sheet's layout.
inline std::string sheetLayout(const std::string &xml)
{
    pugi::xml_document document;
    document.load_string(xml.c_str());
    pugi::xml_node worksheet = document.document_element();
    worksheet.remove_child(worksheet.find_child([](pugi::xml_node part) {
        return std::string(part.name()).ends_with("sheetData");
    }));
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

// The cell's style index ("s") in a worksheet's XML; -1 without the cell.
inline int cellStyle(const std::string &xml, const std::string &reference)
{
    pugi::xml_document document;
    document.load_string(xml.c_str());
    const auto cell = document.select_node(("//*[local-name()='c'][@r='" + reference + "']").c_str()).node();
    return cell ? cell.attribute("s").as_int() : -1;
}

// Every part of `copy` but the worksheets is the template's, byte for byte;
// each worksheet keeps its layout (widths, merged cells, print set-up, the
// picture's anchor) and every cell of the template keeps its style.
inline void expectTemplateKept(const std::string &templateFile, const std::string &copy)
{
    const auto original = packageParts(templateFile);
    const auto filled = packageParts(copy);
    ASSERT_FALSE(original.empty()) << templateFile;
    ASSERT_EQ(filled.size(), original.size()) << "the same parts";
    for (const auto &[name, bytes] : original) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(filled.count(name));
        if (!name.starts_with("xl/worksheets/sheet")) {
            EXPECT_TRUE(filled.at(name) == bytes) << "changed";
            continue;
        }
        EXPECT_EQ(sheetLayout(filled.at(name)), sheetLayout(bytes));
        pugi::xml_document sheet;
        sheet.load_string(bytes.c_str());
        for (const auto &cell : sheet.select_nodes("//*[local-name()='c']")) {
            const std::string reference = cell.node().attribute("r").value();
            EXPECT_EQ(cellStyle(filled.at(name), reference), cell.node().attribute("s").as_int()) << reference;
        }
    }
}
