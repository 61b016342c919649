// The delivery note fills a copy of the shop's template 12 lines a page and
// hands each page to LibreOffice; a stand-in script plays LibreOffice and
// keeps every page it is given, so the pages are read back cell by cell.
#include "client/documents/delivery/delivery_note.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/spreadsheet/path_override.h"
#include "tests/spreadsheet/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DeliveryNoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder.path("work"));
        fs::create_directory(folder.path("bin"));
        fs::create_directory(folder.path("pages"));
    }

    fs::path work() const { return folder.path("work"); }

    // The stand-in copies each file it prints to pages/page-<n>.xlsx.
    void installOffice(int exitCode = 0) {
        const std::string pages = folder.path("pages");
        const std::string script = folder.write(
            "bin/soffice", "#!/bin/sh\n"
                           "i=1\n"
                           "while [ -e \"" + pages + "/page-$i.xlsx\" ]; do i=$((i+1)); done\n"
                           "/bin/cp \"$3\" \"" + pages + "/page-$i.xlsx\"\n"
                           "exit " + std::to_string(exitCode) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }

    // A template with its own heading, and old lines in every line row (an
    // earlier note left them there).
    std::string writeTemplate() {
        TZelboExcel book;
        book.setCellValue(1, 1, "送貨單");
        book.setCellValue(1, 14, "貨品編號");
        for (int row = 15; row <= 26; ++row)
            for (int column : {1, 3, 8})
                book.setCellValue(column, row, "old");
        EXPECT_TRUE(book.saveAs((work() / "delivery.xlsx").string())) << book.lastError();
        return (work() / "delivery.xlsx").string();
    }

    std::string page(int n) const { return folder.path("pages/page-" + std::to_string(n) + ".xlsx"); }

    ScratchFolder folder;
    PathOverride path{folder.path("bin")};
};

DeliveryNote noteOf(int lines) {
    DeliveryNote note{"大華公司", {"台北市", "中山路1號", "3樓"}, "S12", "2026/12/13", "急件", {}};
    for (int i = 1; i <= lines; ++i)
        note.lines.push_back({"P" + std::to_string(i), "貨品" + std::to_string(i), std::to_string(i * 10)});
    return note;
}

// The header cells and lines `first` .. `first` + 11 (empty past the last)
// of a printed page.
void expectPage(const std::string &file, const DeliveryNote &note, int first) {
    SCOPED_TRACE(file);
    TZelboExcel page(file);
    EXPECT_EQ(page.getCellText(1, 1), "送貨單") << "the template's own cells stay";
    EXPECT_EQ(page.getCellText(3, 8), "大華公司");
    EXPECT_EQ(page.getCellText(3, 9), "台北市");
    EXPECT_EQ(page.getCellText(3, 10), "中山路1號");
    EXPECT_EQ(page.getCellText(3, 11), "3樓");
    EXPECT_EQ(page.getCellText(7, 8), "S12");
    EXPECT_EQ(page.getCellText(7, 9), "2026/12/13");
    EXPECT_EQ(page.getCellText(7, 10), "急件");
    for (int i = 0; i < 12; ++i) {
        const int line = first + i;
        const bool filled = line <= int(note.lines.size());
        const int row = 15 + i;
        EXPECT_EQ(page.getCellText(1, row), filled ? note.lines[line - 1].code : "") << "row " << row;
        EXPECT_EQ(page.getCellText(3, row), filled ? note.lines[line - 1].name : "") << "row " << row;
        EXPECT_EQ(page.getCellText(8, row), filled ? note.lines[line - 1].quantity : "") << "row " << row;
    }
}

} // namespace

TEST_F(DeliveryNoteTest, TwelveLinesAPageEachPagePrintedTheTemplateUntouched) {
    struct Case {
        int lines;
        int pages;
    };
    for (const Case c : {Case{5, 1}, Case{12, 1}, Case{13, 2}, Case{24, 2}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines");
        for (const auto &entry : fs::directory_iterator(folder.path("pages"))) fs::remove(entry);
        fs::remove(work() / "delivery-copy.xlsx");
        installOffice();
        const std::string templateFile = writeTemplate();
        const std::string templateBytes = fileBytes(templateFile);
        const DeliveryNote note = noteOf(c.lines);

        const DeliveryPrint result = printDeliveryNote(work(), note);

        ASSERT_EQ(result.outcome, DeliveryPrint::Outcome::printed) << result.message;
        EXPECT_EQ(result.message, "");
        for (int n = 1; n <= c.pages; ++n) expectPage(page(n), note, 1 + 12 * (n - 1));
        EXPECT_FALSE(fs::exists(page(c.pages + 1))) << "no page beyond the last line";
        EXPECT_EQ(result.savedFile, (work() / "delivery-copy.xlsx").string());
        expectPage(result.savedFile, note, 1 + 12 * (c.pages - 1));
        EXPECT_EQ(fileBytes(templateFile), templateBytes);
    }
}

TEST_F(DeliveryNoteTest, AnXlsTemplateIsFilledIntoAnXlsxCopyAndStaysTheTemplate) {
    fs::copy_file(std::string(SPREADSHEET_FIXTURES) + "/sample.xls", work() / "delivery.xls");
    const std::string templateBytes = fileBytes((work() / "delivery.xls").string());
    installOffice();

    for (int run = 0; run < 2; ++run) {
        const DeliveryPrint result = printDeliveryNote(work(), noteOf(3));
        ASSERT_EQ(result.outcome, DeliveryPrint::Outcome::printed) << result.message;
        EXPECT_EQ(result.savedFile, (work() / "delivery.xlsx").string())
            << "the second run fills the .xls again, not the copy of the first";
    }
    EXPECT_EQ(fileBytes((work() / "delivery.xls").string()), templateBytes);
    TZelboExcel copy((work() / "delivery.xlsx").string());
    EXPECT_EQ(copy.getCellText(3, 15), "貨品1");
}

TEST_F(DeliveryNoteTest, WithoutTemplateOrLibreOfficeTheWindowIsPreviewedAndTheReasonGiven) {
    const DeliveryPrint noTemplate = printDeliveryNote(work(), noteOf(1));
    EXPECT_EQ(noTemplate.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(noTemplate.message.find("delivery.xls"), std::string::npos) << noTemplate.message;

    writeTemplate();
    const DeliveryPrint noOffice = printDeliveryNote(work(), noteOf(1));
    EXPECT_EQ(noOffice.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(noOffice.message.find("LibreOffice"), std::string::npos) << noOffice.message;

    folder.write("work/delivery.xls", "not a workbook");
    installOffice();
    const DeliveryPrint unreadable = printDeliveryNote(work(), noteOf(1));
    EXPECT_EQ(unreadable.outcome, DeliveryPrint::Outcome::preview);
    EXPECT_NE(unreadable.message.find("delivery.xls"), std::string::npos) << unreadable.message;
}

TEST_F(DeliveryNoteTest, AFailedPageStopsThePrintAndSavesNothing) {
    installOffice(1);
    writeTemplate();
    const DeliveryPrint result = printDeliveryNote(work(), noteOf(24));
    EXPECT_EQ(result.outcome, DeliveryPrint::Outcome::failed);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(fs::exists(page(1)));
    EXPECT_FALSE(fs::exists(page(2))) << "nothing more after a page failed";
    EXPECT_FALSE(fs::exists(work() / "delivery-copy.xlsx"));
}
