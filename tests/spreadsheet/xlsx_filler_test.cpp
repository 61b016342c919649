// A workbook read from an .xlsx file is written as a copy of that file with
// only the written cells changed: the template's styles, merged cells,
// picture, print set-up and other sheets stay as they were.
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/spreadsheet/package_parts.h"
#include "tests/spreadsheet/scratch_folder.h"
#include "tests/spreadsheet/styled_template.h"

#include <gtest/gtest.h>

TEST(XlsxFiller, AFilledTemplateKeepsItsLayoutStylesAndPicture)
{
    ScratchFolder folder;
    const std::string templateFile = folder.path("delivery.xlsx");
    writeStyledTemplate(templateFile);
    // The bytes are taken before the workbook is opened, so that the later check can prove that
    // reading and saving under another name left the template as it was.
    const std::string templateBytes = fileBytes(templateFile);
    {
        // The book lives only inside this block, so it is closed before any file is compared or
        // reopened.
        TZelboExcel book(templateFile);
        // setCellValue takes the column first, then the row, both one-based: (3, 8) is C8, the
        // first customer box, and (8, 15) is H15, the first quantity.
        book.setCellValue(3, 8, "大華公司");
        book.setCellValue(1, 15, "P1");
        book.setCellValue(8, 15, "10");
        book.setCellValue(8, 16, 12.5);
        // Columns A, C and H of row 20 hold the stale line's code, name and quantity; writing an
        // empty string clears each of them.
        for (int column : {1, 3, 8})
            book.setCellValue(column, 20, "");
        book.setCellValue(8, 27, "x");   // no cell there: the column's style
        book.setCellValue(4, 29, "y");   // no cell there: the row's style
        book.setCellValue(10, 40, "z");  // outside everything: no style
        ASSERT_TRUE(book.saveAs(folder.path("filled.xlsx"))) << book.lastError();
    }
    EXPECT_EQ(fileBytes(templateFile), templateBytes);
    expectTemplateKept(templateFile, folder.path("filled.xlsx"));

    TZelboExcel filled(folder.path("filled.xlsx"));
    EXPECT_EQ(filled.getCellText(3, 8), "大華公司");
    EXPECT_EQ(filled.getCellText(1, 15), "P1");
    EXPECT_EQ(filled.getCellText(8, 15), "10");
    EXPECT_EQ(filled.getCellText(8, 16), "12.5");
    EXPECT_EQ(filled.getCellText(3, 20), "") << "the stale line is gone";
    EXPECT_EQ(filled.getCellText(1, 1), "大華文具有限公司") << "cells not written stay";
    EXPECT_EQ(filled.getCellText(10, 40), "z");
    // Sheets are numbered from one, so 2 is the internal notes sheet that is not printed.
    filled.activateSheet(2);
    EXPECT_EQ(filled.getCellText(1, 1), "內部備註 不印出");

    const std::string xml = packageParts(folder.path("filled.xlsx"))["xl/worksheets/sheet1.xml"];
    pugi::xml_document sheet;
    sheet.load_string(xml.c_str());
    // In the sheet XML, the col element with min 8 is column H, and its style and the row's s
    // attribute index the workbook's cell formats. The ASSERT_NE checks make sure the template
    // really gave them a style, since with style 0 the equality checks below would pass without
    // proving anything.
    const int columnStyle = sheet.select_node("//col[@min='8']").node().attribute("style").as_int();
    const int rowStyle = sheet.select_node("//row[@r='29']").node().attribute("s").as_int();
    ASSERT_NE(columnStyle, 0);
    ASSERT_NE(rowStyle, 0);
    EXPECT_EQ(cellStyle(xml, "H27"), columnStyle);
    EXPECT_EQ(cellStyle(xml, "D29"), rowStyle);
    // J40 has neither a column style nor a row style, so the new cell must keep the default style,
    // 0.
    EXPECT_EQ(cellStyle(xml, "J40"), 0);
    EXPECT_TRUE(sheet.select_node("//c[@r='A28']/f")) << "the formula stays";
    // The template stored "共 1 項" as the cached result. With no v element left, the spreadsheet
    // program must recalculate the count rather than show that stale value.
    EXPECT_FALSE(sheet.select_node("//c[@r='A28']/v")) << "and is calculated afresh, not frozen";
}

TEST(XlsxFiller, CellsAreFilledWhereRowsAndCellsGoUnnumberedUnderAPrefix)
{
    ScratchFolder folder;
    const std::string original = folder.copyFixture("sample.xlsx");
    {
        TZelboExcel book(original);
        // The fixture's sheet XML writes its elements under the x: prefix and leaves some rows and
        // cells without an r attribute, so a new cell's place must be found by counting positions.
        book.setCellValue(4, 3, "新");  // between unnumbered B3 and numbered E3
        book.setCellValue(1, 4, 7);     // a row between 3 and 5
        book.setCellValue(1, 5, "五");  // an empty cell of the template
        book.setCellValue(1, 2, "");
        book.setCellValue(3, 9, 1.5);     // a row after the last
        ASSERT_TRUE(book.saveAs(folder.path("filled.xlsx"))) << book.lastError();
    }
    auto parts = packageParts(folder.path("filled.xlsx"));
    const auto originalParts = packageParts(original);
    // Only the first sheet is expected to change: the workbook part, the shared strings and the
    // other sheet must come out byte for byte equal.
    for (const char *kept : {"xl/workbook.xml", "xl/sharedStrings.xml", "xl/worksheets/other.xml"})
        EXPECT_TRUE(parts[kept] == originalParts.at(kept)) << kept;
    EXPECT_NE(parts["xl/worksheets/sheet1.xml"].find("<x:c r=\"D3\""), std::string::npos)
        << "new cells in the part's own prefix";

    TZelboExcel filled(folder.path("filled.xlsx"));
    struct Expected {
        int column, row;
        const char *text;
    };
    // The table mixes untouched cells with written ones. It also fixes how getCellText renders
    // numbers, booleans and errors as text, for example 1E+20 and -0.0025.
    for (const Expected e : {Expected{1, 1, "條碼"}, {2, 1, "紅 色"}, {1, 2, ""}, {2, 2, "inline"},
                             {4, 2, ""} /* the formula's old result */, {1, 3, "0.1"}, {2, 3, "FALSE"},
                             {4, 3, "新"}, {5, 3, "-0.0025"}, {6, 3, "1E+20"}, {1, 4, "7"}, {1, 5, "五"},
                             {2, 5, "#DIV/0!"}, {3, 9, "1.5"}})
        EXPECT_EQ(filled.getCellText(e.column, e.row), e.text) << e.column << "," << e.row;
}

namespace {

// Adds what a spreadsheet program saves beside formulas: the calculation
// chain, with its relationship and content type.
void addCalculationChain(const std::string &path)
{
    // The relationship and the content-type override are spliced in just before the closing tag
    // found by rfind. Then the three entries are written back into the archive, replacing any
    // entry of the same name.
    auto parts = packageParts(path);
    const auto insertBefore = [](std::string &xml, const std::string &end, const std::string &element) {
        xml.insert(xml.rfind(end), element);
    };
    std::string relations = parts.at("xl/_rels/workbook.xml.rels");
    insertBefore(relations, "</Relationships>",
                 "<Relationship Id=\"rIdChain\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/calcChain\" Target=\"calcChain.xml\"/>");
    std::string types = parts.at("[Content_Types].xml");
    insertBefore(types, "</Types>",
                 "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
    const std::string chain = "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                              "<c r=\"A28\" i=\"1\"/></calcChain>";
    zip_t *archive = zip_open(path.c_str(), 0, nullptr);
    ASSERT_NE(archive, nullptr);
    // zip_source_buffer with freep 0 does not take ownership of the data. relations, types and
    // chain must therefore stay alive until zip_close, which they do because they are locals of
    // this function.
    const std::pair<const char *, const std::string *> written[] = {
        {"xl/_rels/workbook.xml.rels", &relations}, {"[Content_Types].xml", &types}, {"xl/calcChain.xml", &chain}};
    for (const auto &[name, data] : written) {
        zip_source_t *source = zip_source_buffer(archive, data->data(), data->size(), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace

// Writing text over A28's formula would leave the chain naming a cell that no longer has a
// formula. The test expects the chain part, its relationship and its content-type override to
// disappear together, while the other entries stay.
TEST(XlsxFiller, AFormulaWrittenOverLeavesNoCalculationChainNamingIt)
{
    ScratchFolder folder;
    const std::string templateFile = folder.path("delivery.xlsx");
    writeStyledTemplate(templateFile);
    addCalculationChain(templateFile);
    ASSERT_TRUE(packageParts(templateFile).count("xl/calcChain.xml"));
    {
        TZelboExcel book(templateFile);
        book.setCellValue(1, 28, "共 3 項");  // over the formula the chain names
        ASSERT_TRUE(book.saveAs(folder.path("filled.xlsx"))) << book.lastError();
    }
    auto parts = packageParts(folder.path("filled.xlsx"));
    EXPECT_FALSE(parts.count("xl/calcChain.xml"));
    EXPECT_EQ(parts["xl/_rels/workbook.xml.rels"].find("calcChain"), std::string::npos);
    EXPECT_EQ(parts["[Content_Types].xml"].find("calcChain"), std::string::npos);
    EXPECT_NE(parts["xl/_rels/workbook.xml.rels"].find("worksheets/sheet2.xml"), std::string::npos)
        << "the other relationships stay";
    EXPECT_NE(parts["[Content_Types].xml"].find("/xl/worksheets/sheet1.xml"), std::string::npos);

    TZelboExcel filled(folder.path("filled.xlsx"));
    EXPECT_EQ(filled.getCellText(1, 28), "共 3 項");
    EXPECT_EQ(filled.getCellText(1, 1), "大華文具有限公司");
}
