// The delivery note fills a copy of the shop's template 12 lines a page and
// hands each page to LibreOffice. The pages are checked on the workbook as
// each is printed; the installed LibreOffice converts an .xls template and
// renders a styled one (its printer swapped for a PDF file); a stand-in plays
// LibreOffice only where it fails.
#include "client/documents/delivery/delivery_note.h"
#include "client/shell/spreadsheet/office_printer.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/spreadsheet/package_parts.h"
#include "tests/spreadsheet/path_override.h"
#include "tests/spreadsheet/scratch_folder.h"
#include "tests/spreadsheet/styled_template.h"
#include "tests/tools/tool_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// The machine under test has no printer; LibreOffice's stand-in prints to a file.
const auto printerReady = [] { return true; };

// Builds a note with a fixed header and `lines` lines, where line i is code "P<i>", name "貨品<i>"
// and quantity i * 10; noteOf(5) thus ends with P5, 貨品5 and 50, the texts the PDF test looks for.
DeliveryNote noteOf(int lines) {
    DeliveryNote note{"大華公司", {"台北市", "中山路1號", "3樓"}, "S12", "2026/12/13", "急件", {}};
    for (int i = 1; i <= lines; ++i)
        note.lines.push_back({"P" + std::to_string(i), "貨品" + std::to_string(i), std::to_string(i * 10)});
    return note;
}

// The cells of a page as printed, by (column, row).
using Page = std::map<std::pair<int, int>, std::string>;

// Reads columns 1 to 8 of rows 1 to 30 as text; called from the print callback, it keeps each page
// as it was before the next page overwrites the line rows.
Page pageOf(const TZelboExcel &book) {
    Page page;
    for (int row = 1; row <= 30; ++row)
        for (int column = 1; column <= 8; ++column) page[{column, row}] = book.getCellText(column, row);
    return page;
}

// The header cells and lines `first` .. `first` + 11 (empty past the last).
void expectPage(const Page &page, const DeliveryNote &note, int first) {
    EXPECT_EQ(page.at({1, 1}), "送貨單") << "the template's own cells stay";
    EXPECT_EQ(page.at({3, 8}), "大華公司");
    EXPECT_EQ(page.at({3, 9}), "台北市");
    EXPECT_EQ(page.at({3, 10}), "中山路1號");
    EXPECT_EQ(page.at({3, 11}), "3樓");
    EXPECT_EQ(page.at({7, 8}), "S12");
    EXPECT_EQ(page.at({7, 9}), "2026/12/13");
    EXPECT_EQ(page.at({7, 10}), "急件");
    // A page's 12 lines sit in rows 15 to 26, line first + i in row 15 + i; for page 2 of 13
    // lines, first is 13, so row 15 must hold P13 and rows 16 to 26 must be empty.
    for (int i = 0; i < 12; ++i) {
        const int line = first + i;
        const bool filled = line <= int(note.lines.size());
        const int row = 15 + i;
        EXPECT_EQ(page.at({1, row}), filled ? note.lines[line - 1].code : "") << "row " << row;
        EXPECT_EQ(page.at({3, row}), filled ? note.lines[line - 1].name : "") << "row " << row;
        EXPECT_EQ(page.at({8, row}), filled ? note.lines[line - 1].quantity : "") << "row " << row;
    }
}

class DeliveryNoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *name : {"work", "bin", "pages", "home"}) fs::create_directory(folder.path(name));
    }

    fs::path work() const { return folder.path("work"); }
    // The same names the keepPages script writes, counted from 1.
    std::string page(int n) const { return folder.path("pages/page-" + std::to_string(n) + ".xlsx"); }

    // The installed LibreOffice, with a profile of its own (the user's is
    // left alone, and tests running side by side do not meet). What it would
    // print becomes a PDF file in pages/, or with `keepPages` the workbook
    // handed to it, as pages/page-<n>.xlsx.
    void installLibreOffice(bool keepPages) {
        ASSERT_TRUE(office) << "LibreOffice is part of the set-up: scripts/install-deps.sh installs it";
        const std::string pages = folder.path("pages");
        const std::string run = "PATH='" + systemPath + "' HOME='" + folder.path("home") + "' exec '" + *office +
                                "' -env:UserInstallation=file://" + folder.path("profile");
        // With keepPages, the script counts up from 1 to the first free page-<i>.xlsx and copies
        // the third argument there, so successive pages land in page-1, page-2 and so on;
        // otherwise the real LibreOffice turns the third argument into a PDF in pages/.
        const std::string print =
            keepPages ? "i=1\nwhile [ -e '" + pages + "/page-'$i.xlsx ]; do i=$((i+1)); done\n"
                            "exec /bin/cp \"$3\" '" + pages + "/page-'$i.xlsx\n"
                      : run + " --headless --convert-to pdf --outdir '" + pages + "' \"$3\"\n";
        // Only a call whose second argument is -p is treated as printing; both print branches end
        // in exec, so the last line runs only for other calls, such as a conversion, which reach
        // LibreOffice with all their arguments.
        installOffice("if [ \"$2\" = -p ]; then\n" + print + "fi\n" + run + " \"$@\"\n");
    }

    // pdftotext runs with the system PATH and -layout, writing to standard output; when popen
    // fails the text stays empty and the caller's find checks fail.
    std::string pdfText(const std::string &pdf) const {
        std::string text;
        if (FILE *output = popen(("PATH='" + systemPath + "' pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, output)) > 0) text.append(buffer, n);
            pclose(output);
        }
        return text;
    }

    void installOffice(const std::string &script) {
        fs::permissions(folder.write("bin/soffice", "#!/bin/sh\n" + script), fs::perms::owner_all);
    }

    ScratchFolder folder;
    // Empty when no LibreOffice is found; only installLibreOffice requires it.
    const std::optional<std::string> office = findOfficeProgram();
    // Members start in declaration order, so this PATH is read before `path` below changes it.
    const std::string systemPath = std::getenv("PATH");
    PathOverride path{folder.path("bin")};
};

} // namespace

TEST(DeliveryPages, TwelveLinesAPageAndTheRowsOfAnEarlierPageEmptied) {
    struct Case {
        int lines;
        int pages;
    };
    // 12 lines still fit one page and 13 need a second, so the cases sit on both sides of that
    // break.
    for (const Case c : {Case{5, 1}, Case{12, 1}, Case{13, 2}, Case{24, 2}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines");
        TZelboExcel book;
        book.setCellValue(1, 1, "送貨單");
        // Every line cell starts as "old", so a page with fewer than 12 lines, or the second page
        // of 13, shows whether rows left over are emptied.
        for (int row = 15; row <= 26; ++row)
            for (int column : {1, 3, 8}) book.setCellValue(column, row, "old");
        const DeliveryNote note = noteOf(c.lines);
        std::vector<Page> printed;

        // Returning true reports the page as printed, so filling goes on to the next page.
        ASSERT_TRUE(fillDeliveryPages(book, note, [&] {
            printed.push_back(pageOf(book));
            return true;
        }));

        ASSERT_EQ(int(printed.size()), c.pages);
        for (int n = 0; n < c.pages; ++n) expectPage(printed[n], note, 1 + 12 * n);
    }
}

TEST_F(DeliveryNoteTest, AStyledTemplatePrintsThroughLibreOfficeWithItsLayout) {
    const std::string templateFile = (work() / "delivery.xlsx").string();
    writeStyledTemplate(templateFile);
    // Kept to prove that printing leaves the template file byte for byte as it was.
    const std::string templateBytes = fileBytes(templateFile);
    installLibreOffice(false);

    const DeliveryPrint result = printDeliveryNote(work(), noteOf(5), printerReady);

    ASSERT_EQ(result.outcome, DeliveryPrint::Outcome::printed) << result.message;
    EXPECT_EQ(result.message, "");
    const std::string text = pdfText(folder.path("pages/print.pdf"));
    // pdftotext leaves out the blanks between Chinese characters.
    for (const char *shown : {"大華文具有限公司", "送貨單", "客戶:", "大華公司", "中山路1號", "S12", "2026/12/13",
                              "急件", "貨品名稱", "P1", "貨品1", "P5", "貨品5", "50", "共5項", "簽收:"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " missing from:\n" << text;
    for (const char *gone : {"舊貨品", "OLD-1", "共1項", "內部備註"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " printed:\n" << text;
    // pdftotext ends each page with a form feed, so one form feed means one page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";

    EXPECT_EQ(result.savedFile, (work() / deliveryFilledName).string());
    expectTemplateKept(templateFile, result.savedFile);
    EXPECT_EQ(fileBytes(templateFile), templateBytes);
}

TEST_F(DeliveryNoteTest, TheTemplatesSumOverTheQuantitiesCountsEveryLine) {
    writeStyledTemplate((work() / "delivery.xlsx").string());
    installLibreOffice(false);
    DeliveryNote note = noteOf(4);
    // A quantity with a thousands separator; the sum must read it as 1200, giving 10 + 20 + 30 +
    // 40 + 1200 = 1300.
    note.lines.push_back({"P5", "貨品5", "1,200"});

    const DeliveryPrint result = printDeliveryNote(work(), note, printerReady);

    ASSERT_EQ(result.outcome, DeliveryPrint::Outcome::printed) << result.message;
    const std::string text = pdfText(folder.path("pages/print.pdf"));
    const std::size_t sum = text.find("合計:");
    ASSERT_NE(sum, std::string::npos) << text;
    // The figure is the first non-blank after the label; taking five characters checks that "1300"
    // ends the line.
    const std::size_t figure = text.find_first_not_of(' ', sum + std::string("合計:").size());
    EXPECT_EQ(text.substr(figure, 5), "1300\n") << "10 + 20 + 30 + 40 + 1,200 in:\n" << text;
    EXPECT_NE(text.find("1200"), std::string::npos) << "the quantity in the cell's own format:\n" << text;
    TZelboExcel saved(result.savedFile);
    // Row 19 is 15 + 4, the fifth line.
    EXPECT_EQ(saved.getCellText(1, 19), "P5") << "a code stays text";
    // With QUILLO_SCREENSHOTS set, the note as the customer gets it is kept there.
    if (const char *pictures = std::getenv("QUILLO_SCREENSHOTS")) {
        // The system PATH again, so the real pdftoppm runs rather than anything in bin.
        const EnvironmentOverride systemTools("PATH", systemPath);
        runTool({"pdftoppm", "-r", "80", "-png", "-singlefile", folder.path("pages/print.pdf"),
                 std::string(pictures) + "/delivery-note"});
    }
}

TEST_F(DeliveryNoteTest, WithoutAPrinterNothingIsSentAndTheEmployeeIsTold) {
    installOffice("echo tried >> '" + folder.path("pages/attempts") + "'\nexit 0\n");
    writeStyledTemplate((work() / "delivery.xlsx").string());

    const DeliveryPrint result = printDeliveryNote(work(), noteOf(3), [] { return false; });

    EXPECT_EQ(result.outcome, DeliveryPrint::Outcome::failed);
    EXPECT_EQ(result.message, "沒有安裝列印機, 不能列印送貨單.");
    EXPECT_FALSE(fs::exists(folder.path("pages/attempts"))) << "LibreOffice was never asked";
}

TEST_F(DeliveryNoteTest, AnXlsTemplateIsConvertedByLibreOfficeAndNoFileBesideItIsReplaced) {
    fs::copy_file(std::string(SPREADSHEET_FIXTURES) + "/sample.xls", work() / "delivery.xls");
    const std::string templateBytes = fileBytes((work() / "delivery.xls").string());
    // A delivery.xlsx beside the .xls must survive the conversion untouched.
    folder.write("work/delivery.xlsx", "a file of the user's own");
    installLibreOffice(true);

    const DeliveryPrint result = printDeliveryNote(work(), noteOf(3), printerReady);

    ASSERT_EQ(result.outcome, DeliveryPrint::Outcome::printed) << result.message;
    TZelboExcel printed(page(1));
    // Row 17 is 15 + 2, the third line.
    EXPECT_EQ(printed.getCellText(1, 2), "4710123456789") << "the template's own cells";
    EXPECT_EQ(printed.getCellText(3, 8), "大華公司");
    EXPECT_EQ(printed.getCellText(3, 17), "貨品3");
    EXPECT_FALSE(fs::exists(page(2)));
    EXPECT_EQ(result.savedFile, (work() / deliveryFilledName).string());
    // Column 8 of row 16 is the second line's quantity, 2 * 10.
    EXPECT_EQ(TZelboExcel(result.savedFile).getCellText(8, 16), "20");
    EXPECT_EQ(fileBytes((work() / "delivery.xls").string()), templateBytes);
    EXPECT_EQ(fileBytes((work() / "delivery.xlsx").string()), "a file of the user's own");
}

TEST_F(DeliveryNoteTest, WithoutAUsableTemplateOrLibreOfficeTheWindowIsPreviewedAndTheReasonGiven) {
    // Each step below adds what the one before it lacked: a template, then LibreOffice, then an
    // .xls it fails to convert, then an .xls that is no workbook.
    const DeliveryPrint noTemplate = printDeliveryNote(work(), noteOf(1), printerReady);
    EXPECT_EQ(noTemplate.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_EQ(noTemplate.message, "找不到送貨單範本 delivery.xls, 改為列印出貨單.");

    writeStyledTemplate((work() / "delivery.xlsx").string());
    const DeliveryPrint noOffice = printDeliveryNote(work(), noteOf(1), printerReady);
    EXPECT_EQ(noOffice.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(noOffice.message.find("LibreOffice"), std::string::npos) << noOffice.message;

    // Exits 0 without writing anything, so the .xls yields no workbook; the message names
    // delivery.xls although delivery.xlsx is still beside it.
    installOffice("exit 0\n");  // converts nothing
    fs::copy_file(std::string(SPREADSHEET_FIXTURES) + "/sample.xls", work() / "delivery.xls");
    const DeliveryPrint notConverted = printDeliveryNote(work(), noteOf(1), printerReady);
    EXPECT_EQ(notConverted.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(notConverted.message.find("delivery.xls"), std::string::npos) << notConverted.message;

    folder.write("work/delivery.xls", "not a workbook");
    const DeliveryPrint unreadable = printDeliveryNote(work(), noteOf(1), printerReady);
    EXPECT_EQ(unreadable.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(unreadable.message.find("delivery.xls"), std::string::npos) << unreadable.message;
    // None of the four attempts leaves a filled workbook behind.
    EXPECT_FALSE(fs::exists(work() / deliveryFilledName));
}

TEST_F(DeliveryNoteTest, AFailedPageStopsThePrintAndSavesNothing) {
    // Every call fails; 24 lines make two pages, so a single "tried" line shows the second page
    // was never sent.
    installOffice("echo tried >> '" + folder.path("pages/attempts") + "'\nexit 1\n");
    writeStyledTemplate((work() / "delivery.xlsx").string());
    const DeliveryPrint result = printDeliveryNote(work(), noteOf(24), printerReady);
    EXPECT_EQ(result.outcome, DeliveryPrint::Outcome::failed);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(fileBytes(folder.path("pages/attempts")), "tried\n") << "nothing more after a page failed";
    EXPECT_FALSE(fs::exists(work() / deliveryFilledName));
}

TEST_F(DeliveryNoteTest, AMissingTemporaryFolderIsReportedNotThrown) {
    installOffice("exit 0\n");
    writeStyledTemplate((work() / "delivery.xlsx").string());
    // TMPDIR points at a folder never created, so setting up the temporary files fails; the
    // message must name that folder.
    EnvironmentOverride temporary("TMPDIR", folder.path("gone"));
    const DeliveryPrint result = printDeliveryNote(work(), noteOf(1), printerReady);
    EXPECT_EQ(result.outcome, DeliveryPrint::Outcome::failed);
    EXPECT_NE(result.message.find(folder.path("gone")), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(work() / deliveryFilledName));
}
