// printOut hands the active sheet to LibreOffice found on PATH; a stand-in
// script plays LibreOffice so no printer is needed.
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/spreadsheet/package_parts.h"
#include "tests/spreadsheet/path_override.h"
#include "tests/spreadsheet/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Writes an executable soffice script into the folder. The script records its first two arguments
// in "arguments" and copies its third, the file to print, to printed.xlsx. It then exits with
// exitCode.
void writeFakeOffice(const ScratchFolder &folder, int exitCode)
{
    const std::string script = folder.write(
        "soffice", "#!/bin/sh\n"
                   "echo \"$1 $2\" > \"" + folder.path("arguments") + "\"\n"
                   "/bin/cp \"$3\" \"" + folder.path("printed.xlsx") + "\"\n"
                   "exit " + std::to_string(exitCode) + "\n");
    // Without execute permission, the script would not run when found on PATH.
    fs::permissions(script, fs::perms::owner_all);
}

} // namespace

TEST(ZelboExcelPrintOut, WithoutLibreOfficeItFailsAndSaysSo)
{
    ScratchFolder folder;
    // PATH holds only the scratch folder, so no LibreOffice is found, and the error must say so.
    PathOverride path(folder.path(""));
    TZelboExcel book;
    book.setCellValue(1, 1, "x");
    EXPECT_FALSE(book.printOut());
    EXPECT_NE(book.lastError().find("LibreOffice"), std::string::npos) << book.lastError();
}

TEST(ZelboExcelPrintOut, PrintsTheActiveSheetHeadless)
{
    ScratchFolder folder;
    writeFakeOffice(folder, 0);
    PathOverride path(folder.path(""));

    // A copy is opened so the printout cannot change the fixture.
    TZelboExcel book(folder.copyFixture("sample.xls"));
    book.activateSheet(2);
    book.setCellValue(1, 2, "page 1");
    ASSERT_TRUE(book.printOut()) << book.lastError();

    EXPECT_EQ(fileBytes(folder.path("arguments")), "--headless -p\n");
    TZelboExcel printed(folder.path("printed.xlsx"));
    EXPECT_EQ(printed.getCellText(1, 1), "second sheet");
    EXPECT_EQ(printed.getCellText(1, 2), "page 1");
    printed.activateSheet(2);
    // From an .xls book, the printed file holds only the active sheet: its first sheet is sheet 2,
    // and activating a missing sheet 2 leaves that one current.
    EXPECT_EQ(printed.getCellText(1, 1), "second sheet") << "only the active sheet is printed";
}

TEST(ZelboExcelPrintOut, AWorkbookFromAnXlsxFileIsPrintedWholeWithTheOtherSheetsHidden)
{
    ScratchFolder folder;
    writeFakeOffice(folder, 0);
    PathOverride path(folder.path(""));

    TZelboExcel book(folder.copyFixture("sample.xlsx"));
    book.activateSheet(2);
    book.setCellValue(1, 2, "page 1");
    ASSERT_TRUE(book.printOut()) << book.lastError();

    pugi::xml_document workbook;
    workbook.load_string(packageParts(folder.path("printed.xlsx"))["xl/workbook.xml"].c_str());
    const auto sheets = workbook.select_nodes("//*[local-name()='sheet']");
    ASSERT_EQ(sheets.size(), 2u);
    // An .xlsx book keeps both sheets: the inactive first one is marked hidden, and the active one
    // has no state attribute.
    EXPECT_STREQ(sheets[0].node().attribute("state").value(), "hidden");
    EXPECT_STREQ(sheets[1].node().attribute("state").value(), "");
    TZelboExcel printed(folder.path("printed.xlsx"));
    printed.activateSheet(2);
    EXPECT_EQ(printed.getCellText(1, 2), "page 1");
}

TEST(ZelboExcelPrintOut, WithoutATemporaryFolderItFailsAndSaysSo)
{
    ScratchFolder folder;
    writeFakeOffice(folder, 0);
    PathOverride path(folder.path(""));
    TZelboExcel book;
    book.setCellValue(1, 1, "x");
    bool printed = false;
    {
        // TMPDIR points at a folder that does not exist; the block restores TMPDIR before the
        // checks.
        EnvironmentOverride temporary("TMPDIR", folder.path("gone"));
        printed = book.printOut();
    }
    EXPECT_FALSE(printed);
    // The error names the missing folder, and the script never ran, so no printed file exists.
    EXPECT_NE(book.lastError().find(folder.path("gone")), std::string::npos) << book.lastError();
    EXPECT_FALSE(fs::exists(folder.path("printed.xlsx")));
}

TEST(ZelboExcelPrintOut, AFailingPrintIsReported)
{
    ScratchFolder folder;
    // The script exits with 1: printOut fails with a non-empty error even for an empty book.
    writeFakeOffice(folder, 1);
    PathOverride path(folder.path(""));
    TZelboExcel book;
    EXPECT_FALSE(book.printOut());
    EXPECT_FALSE(book.lastError().empty());
}
