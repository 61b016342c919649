/*
 * Checks what TZelboExcel does as seen from outside. Cells are addressed column first and
 * one-based, and texts and numbers survive a round trip. An .xls name is saved as .xlsx, and a
 * workbook that was read from a file is saved to a "-filled" copy beside it. Failures are reported
 * through lastError, and after quit the book reads nothing and saves nothing.
 */
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/spreadsheet/package_parts.h"
#include "tests/spreadsheet/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ZelboExcel, RoundTripPutsColumnFirstAndKeepsTextsAndNumbers)
{
    ScratchFolder folder;
    const std::string target = folder.path("export.xlsx");
    {
        TZelboExcel book(target);
        // Nothing exists at this path yet, so the book starts empty and reports no file name.
        EXPECT_EQ(book.fileName(), "") << "a name that names no file starts a new workbook";
        book.setCellValue(2, 1, "名稱");
        // Written with spaces, the value reads back trimmed as "0012": it stays text and is not
        // turned into the number 12.
        book.setCellValue(1, 2, "  0012  ");
        // A thirteen-digit whole number must read back with no exponent and no ".0".
        book.setCellValue(2, 2, 4710123456789.0);
        book.setCellValue(3, 2, 1234.5);
        book.setCellValue(4, 2, -7);
        book.setCellValue(5, 2, "gone");
        // Writing an empty string over "gone" leaves E2 empty.
        book.setCellValue(5, 2, "");
        // Column 0 is out of range and is ignored, so A1 stays empty.
        book.setCellValue(0, 1, "ignored");
        ASSERT_TRUE(book.saveAs(target)) << book.lastError();
        EXPECT_EQ(book.savedFileName(), target);
    }
    // The text written at (2, 1) lands at B1, which shows that the column comes first.
    EXPECT_NE(packageParts(target)["xl/worksheets/sheet1.xml"].find("r=\"B1\""), std::string::npos);

    TZelboExcel book(target);
    EXPECT_EQ(book.getCellText(2, 1), "名稱");
    EXPECT_EQ(book.getCellText(1, 1), "");
    EXPECT_EQ(book.getCellText(1, 2), "0012") << "texts stay texts, trimmed when read";
    EXPECT_EQ(book.getCellText(2, 2), "4710123456789");
    EXPECT_EQ(book.getCellText(3, 2), "1234.5");
    EXPECT_EQ(book.getCellText(4, 2), "-7");
    EXPECT_EQ(book.getCellText(5, 2), "");
}

TEST(ZelboExcel, SaveAsXlsNameWritesXlsxAndSaveThenUsesThatName)
{
    ScratchFolder folder;
    TZelboExcel book(folder.path("report.xls"));
    EXPECT_FALSE(book.save()) << "a new workbook has no name yet";
    EXPECT_FALSE(book.lastError().empty());

    book.setCellValue(1, 1, "first");
    ASSERT_TRUE(book.saveAs(folder.path("report.xls")));
    EXPECT_EQ(book.savedFileName(), folder.path("report.xlsx"));
    // Only report.xlsx is written; no file with the .xls name appears.
    EXPECT_FALSE(fs::exists(folder.path("report.xls")));

    book.setCellValue(1, 1, "second");
    ASSERT_TRUE(book.save());
    EXPECT_EQ(TZelboExcel(folder.path("report.xlsx")).getCellText(1, 1), "second");
}

TEST(ZelboExcel, AFileThatWasReadIsNeverWrittenOverNorTheFileBesideIt)
{
    for (const char *fixture : {"sample.xls", "sample.xlsx"}) {
        SCOPED_TRACE(fixture);
        ScratchFolder folder;
        const std::string original = folder.copyFixture(fixture);
        const std::string originalBytes = fileBytes(original);
        // Beside "sample.xls", a "sample.xlsx" of the user's own.
        const std::string beside = fs::path(original).extension() == ".xls" ? folder.write("sample.xlsx", "mine") : "";

        TZelboExcel book(original);
        EXPECT_EQ(book.fileName(), original);
        book.setCellValue(3, 8, "客戶");
        ASSERT_TRUE(book.save()) << book.lastError();
        // A workbook that was read saves to "<stem>-filled.xlsx" in the same folder.
        EXPECT_EQ(book.savedFileName(), folder.path("sample-filled.xlsx"));
        // Naming either the read file or its .xls twin is redirected to the same copy. So neither
        // the fixture nor a user's sample.xlsx beside sample.xls is ever overwritten.
        for (const std::string &name : {original, fs::path(original).replace_extension(".xls").string()}) {
            ASSERT_TRUE(book.saveAs(name)) << book.lastError();
            EXPECT_EQ(book.savedFileName(), folder.path("sample-filled.xlsx")) << name;
        }
        EXPECT_EQ(fileBytes(original), originalBytes);
        if (!beside.empty()) {
            EXPECT_EQ(fileBytes(beside), "mine");
        }

        TZelboExcel copy(folder.path("sample-filled.xlsx"));
        EXPECT_EQ(copy.getCellText(3, 8), "客戶");
        EXPECT_EQ(copy.getCellText(1, 2), "4710123456789") << "cells not written are carried over";
        copy.activateSheet(2);
        // A non-empty first cell on sheet 2 shows that sheets other than the first were copied
        // too.
        EXPECT_NE(copy.getCellText(1, 1), "") << "every sheet is carried over";
    }
}

TEST(ZelboExcel, FailedSavesReportFailure)
{
    ScratchFolder folder;
    TZelboExcel book;
    book.setCellValue(1, 1, "x");
    EXPECT_FALSE(book.saveAs(folder.path("no-such-folder/out.xlsx")));
    EXPECT_FALSE(book.lastError().empty());

    // A failed save leaves the earlier file as it was.
    const std::string blocked = folder.path("blocked.xlsx");
    ASSERT_TRUE(book.saveAs(blocked));
    const std::string before = fileBytes(blocked);
    // A non-empty directory at the name plus ".saving" is expected to make the next save fail. The
    // earlier blocked.xlsx must keep its bytes.
    fs::create_directory(blocked + ".saving");
    fs::create_directory(blocked + ".saving/x");
    book.setCellValue(1, 1, "y");
    EXPECT_FALSE(book.saveAs(blocked));
    EXPECT_EQ(fileBytes(blocked), before);
}

TEST(ZelboExcel, QuitClosesWithoutSaving)
{
    ScratchFolder folder;
    const std::string original = folder.copyFixture("sample.xlsx");
    const std::string originalBytes = fileBytes(original);
    {
        TZelboExcel book(original);
        book.setCellValue(1, 1, "changed");
        // After quit, reads return empty text, save and printOut fail, and no "-filled" copy
        // appears.
        book.quit();
        EXPECT_FALSE(book.workbookOpen());
        EXPECT_EQ(book.getCellText(1, 1), "");
        EXPECT_FALSE(book.save());
        EXPECT_FALSE(book.printOut());
    }
    EXPECT_EQ(fileBytes(original), originalBytes);
    EXPECT_FALSE(fs::exists(folder.path("sample-filled.xlsx")));
}
