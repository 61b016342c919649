// Reading the two file formats through TZelboExcel, against fixtures made by
// make_fixtures.py rather than by our own writer.
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "client/shell/spreadsheet/isolated_read.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "tests/spreadsheet/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct CellCase {
    int column;
    int row;
    const char *text;
};

void expectCells(const TZelboExcel &book, std::initializer_list<CellCase> cases)
{
    for (const auto &cell : cases)
        EXPECT_EQ(book.getCellText(cell.column, cell.row), cell.text) << "column " << cell.column << " row " << cell.row;
}

// The processes this one started that still exist (zombies included).
int childProcesses()
{
    int children = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold blanks and brackets.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        long parent = 0;
        if (rest >> state >> parent && parent == long(::getpid()))
            ++children;
    }
    return children;
}

} // namespace

TEST(SpreadsheetReaders, LegacyXlsCellsColumnFirstTrimmedAndWholeNumbersInFull)
{
    TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/sample.xls");
    expectCells(book, {
                          {1, 1, "條碼"},
                          {2, 1, "數量"},
                          {1, 2, "4710123456789"},
                          {2, 2, "12"},
                          {3, 2, "2.5"},
                          {1, 3, "ABC-1"},
                          {2, 3, "-3"},
                          {3, 3, "1234.75"},
                          {4, 3, ""},
                          {1, 9, ""},
                      });
}

TEST(SpreadsheetReaders, XlsxStringsNumbersTruthValuesAndFormulaResults)
{
    TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/sample.xlsx");
    expectCells(book, {
                          {1, 1, "條碼"},
                          {2, 1, "紅 色"},
                          {1, 2, "4710123456789"},
                          {2, 2, "inline"},
                          {3, 2, "TRUE"},
                          {4, 2, "formula text"},
                          {1, 3, "0.1"},
                          {2, 3, "FALSE"},
                          {5, 3, "-0.0025"},
                          {6, 3, "1E+20"},
                          {1, 5, ""},
                          {2, 5, "#DIV/0!"},
                          {3, 3, ""},
                      });
}

TEST(SpreadsheetReaders, SheetsFollowTheWorkbookOrderAndOnlyExistingOnesActivate)
{
    for (const char *fixture : {"/sample.xls", "/sample.xlsx"}) {
        SCOPED_TRACE(fixture);
        TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + fixture);
        book.activateSheet(2);
        const std::string second = book.getCellText(1, 1);
        EXPECT_TRUE(second == "second sheet" || second == "other sheet") << second;
        book.activateSheet(0);
        book.activateSheet(3);
        EXPECT_EQ(book.getCellText(1, 1), second);
        book.activateSheet(1);
        EXPECT_EQ(book.getCellText(1, 1), "條碼");
    }
}

TEST(SpreadsheetReaders, FilesThatAreNoSpreadsheetRaise)
{
    ScratchFolder folder;
    const std::string cases[] = {
        folder.write("empty.xlsx", ""),
        folder.write("text.xls", "just some words, not a workbook"),
        folder.write("broken.xlsx", std::string("PK\x03\x04", 4) + "truncated zip"),
        folder.write("broken.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0')),
    };
    for (const auto &path : cases)
        EXPECT_THROW(TZelboExcel book(path), SpreadsheetError) << path;
}

// sample.xlsx with its first sheet cut off inside a cell.
std::string xlsxWithBrokenSheet(const ScratchFolder &folder)
{
    const std::string path = folder.path("garbled.xlsx");
    std::filesystem::copy_file(std::string(SPREADSHEET_FIXTURES) + "/sample.xlsx", path);
    const std::string broken = "<worksheet><sheetData><row r=\"1\"><c r=";
    zip_t *archive = zip_open(path.c_str(), 0, nullptr);
    zip_source_t *source = archive ? zip_source_buffer(archive, broken.data(), broken.size(), 0) : nullptr;
    if (!source || zip_file_add(archive, "xl/worksheets/sheet1.xml", source, ZIP_FL_OVERWRITE) < 0 ||
        zip_close(archive) < 0)
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

// A healthy workbook cut short or garbled, as a broken copy or download
// leaves it: the message says in Chinese that the file is damaged and names
// it once; nothing of the libraries behind it, nor that it is no .xls.
TEST(SpreadsheetReaders, ACutOrGarbledWorkbookIsSaidToBeDamaged)
{
    ScratchFolder folder;
    const std::string xls = fileBytes(std::string(SPREADSHEET_FIXTURES) + "/sample.xls");
    const std::string xlsx = fileBytes(std::string(SPREADSHEET_FIXTURES) + "/sample.xlsx");
    ASSERT_GT(xls.size(), 4096u);
    std::string garbledXls = xls;
    garbledXls.replace(0x2C, 0x24, 0x24, '\xFE');  // the header's sector map
    const std::string cases[] = {
        folder.write("cut.xls", xls.substr(0, xls.size() / 2)),
        folder.write("garbled.xls", garbledXls),
        folder.write("cut.xlsx", xlsx.substr(0, xlsx.size() / 2)),
        xlsxWithBrokenSheet(folder),
    };
    for (const std::string &path : cases) {
        SCOPED_TRACE(path);
        try {
            TZelboExcel book(path);
            ADD_FAILURE() << "read a damaged file";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.what(), "無法開啟試算表檔案 " + path + ": 檔案已損壞, 無法讀取.");
        }
    }
}

// A box opened while a file is read (the poll's message, say) can keep the
// program away from the reader far past its deadline: the answer the reader
// gave meanwhile is taken, and a healthy file is not called damaged.
TEST(SpreadsheetReaders, AnAnswerGivenWhileABoxStayedOpenPastTheDeadlineIsTaken)
{
    auto now = std::chrono::steady_clock::now();
    setFileReaderClock([&] { return now; });
    struct BoxOpenPastTheDeadline : FileReadWait {
        explicit BoxOpenPastTheDeadline(std::chrono::steady_clock::time_point &now) : now(now) {}
        bool keepWaiting() override
        {
            // Open until the reader has answered and ended, and an hour on.
            siginfo_t ended{};
            ::waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT);
            now += std::chrono::hours(1);
            return true;
        }
        std::chrono::steady_clock::time_point &now;
    };
    setFileReadWait({[&] { return std::make_unique<BoxOpenPastTheDeadline>(now); }, std::chrono::milliseconds(10)});
    try {
        TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/sample.xls");
        EXPECT_EQ(book.getCellText(1, 1), "條碼");
        EXPECT_EQ(book.getCellText(3, 3), "1234.75");
    } catch (const SpreadsheetError &error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(childProcesses(), 0) << "the reader was reaped";
    setFileReadWait({});
    setFileReaderClock({});
}

TEST(SpreadsheetReaders, DamagedXlsThatOverrunsTheLibrarysStackRaisesInsteadOfCrashing)
{
    // Found by fuzzing: libfreexl writes past a buffer of its own on this
    // file. The reader's child process takes the damage.
    EXPECT_THROW(TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/damaged_stack.xls"), SpreadsheetError);
}

TEST(SpreadsheetReaders, DamagedXlsThatSendsTheLibraryRoundInCirclesIsStoppedAtTheDeadline)
{
    // Found by fuzzing: libfreexl never finishes this file. Its reader is
    // stopped at the deadline and the file counts as damaged, said in
    // Chinese with the file named once.
    setFileReaderDeadline(std::chrono::milliseconds(500));
    const std::string path = std::string(SPREADSHEET_FIXTURES) + "/damaged_loop.xls";
    try {
        TZelboExcel book(path);
        ADD_FAILURE() << "read a damaged file";
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.what(), "無法開啟試算表檔案 " + path + ": 檔案已損壞, 無法讀取.");
    }
    EXPECT_EQ(childProcesses(), 0) << "the reader was stopped and reaped";
    // A file that reads within the deadline still reads.
    EXPECT_NO_THROW(TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/sample.xls"));
    setFileReaderDeadline(std::chrono::seconds(30));
}

// The employee stops a reader long before its deadline: the child that was
// reading ends at once, and the read says it was stopped.
TEST(SpreadsheetReaders, AReaderTheEmployeeStopsEndsItsChild)
{
    // Stops the read at its `looks`th look; notes the most readers it saw.
    struct StopAfter : FileReadWait {
        StopAfter(int &readersSeen, int looks) : readersSeen(readersSeen), looksLeft(looks) {}
        bool keepWaiting() override
        {
            readersSeen = std::max(readersSeen, childProcesses());
            return --looksLeft > 0;
        }
        int &readersSeen;
        int looksLeft;
    };
    int readersSeen = 0;
    setFileReadWait({[&] { return std::make_unique<StopAfter>(readersSeen, 5); }, std::chrono::milliseconds(10)});
    const std::string path = std::string(SPREADSHEET_FIXTURES) + "/damaged_loop.xls";
    try {
        TZelboExcel book(path);
        ADD_FAILURE() << "read a file it was stopped on";
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.what(), "無法開啟試算表檔案 " + path + ": " + fileReaderStoppedText());
    }
    EXPECT_EQ(readersSeen, 1) << "the reader ran in a child of its own";
    EXPECT_EQ(childProcesses(), 0) << "the stopped reader ended and was reaped";

    // A wait that lets the read go on sees it through.
    int quickReaders = 0;
    setFileReadWait({[&] { return std::make_unique<StopAfter>(quickReaders, 1'000'000); },
                     std::chrono::milliseconds(10)});
    TZelboExcel book(std::string(SPREADSHEET_FIXTURES) + "/sample.xls");
    EXPECT_EQ(book.getCellText(1, 1), "條碼");
    setFileReadWait({});
}
