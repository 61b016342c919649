// Sort rules per window, and the spreadsheet an export writes.
#include "client/reports/core/branch_reports.h"
#include "client/reports/core/company_reports.h"
#include "client/reports/core/report_export.h"
#include "client/reports/core/sort_rules.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/client_reports/reply_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Builds a stock-value table of the given number of products. Product p has quantity 1000+p and
// value 2.5, with the client-made totals row at the end.
ReportTable stockValue(int products) {
    ReplyBytes reply;
    for (int p = 0; p < products; ++p) reply.text("飲料").text("茶" + std::to_string(p)).int32(1000 + p).float32(2.5f);
    reply.end();
    return readStockValueReply(reply.reply());
}

// A two-product branch stock table whose count cells are blank.
ReportTable branchStock() {
    ReplyBytes reply;
    reply.text("A001").int32(1500).text("烏龍茶").text("12.50").float32(18750.0f);
    reply.text("A002").int32(2).text("綠茶").text("1").float32(2.0f);
    reply.end();
    return readBranchStockReply(reply.reply());
}

// A temporary folder for export files. mkdtemp replaces the XXXXXX in the pattern's own buffer
// with a unique name and creates the folder. The destructor removes the folder and everything
// written in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-export-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }
    std::string path(const std::string &name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

}  // namespace

// Company, branch and detail windows allow sorting from 4 rows but not at 3. The supplier window
// allows it even with 1 row, and the movement window does not allow it at 10.
TEST(SortRules, PerWindow) {
    struct Case {
        ReportWindow window;
        int rows;
        bool allowed;
    };
    const Case cases[] = {
        {ReportWindow::company, 3, false}, {ReportWindow::company, 4, true},
        {ReportWindow::branch, 3, false},  {ReportWindow::branch, 4, true},
        {ReportWindow::detail, 3, false},  {ReportWindow::detail, 4, true},
        {ReportWindow::supplier, 1, true}, {ReportWindow::productMovement, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(sortAllowed(c.window, c.rows), c.allowed);
    }
}

TEST(ReportExport, HeaderInRowOneEveryDataColumnAndNumbersAsNumbers) {
    // Cells are keyed by row and column, both counted from 1, with the header in row 1.
    const Sheet sheet = exportSheet(stockValue(1));
    // The category column is data: it is sheet column A.
    EXPECT_EQ(sheet.cells.at({1, 1}), CellValue(std::string("貨品類別")));
    EXPECT_EQ(sheet.cells.at({1, 4}), CellValue(std::string("金額")));
    EXPECT_EQ(sheet.cells.at({2, 1}), CellValue(std::string("飲料")));
    EXPECT_EQ(sheet.cells.at({2, 3}), CellValue(1000.0));
    EXPECT_EQ(sheet.cells.at({3, 1}), CellValue(std::string("總數")));
    // The totals row's product count stays text because its column is not numeric, while the
    // quantity under it is written as a number.
    EXPECT_EQ(sheet.cells.at({3, 2}), CellValue(std::string("1")));
    EXPECT_EQ(sheet.cells.at({3, 3}), CellValue(1000.0));

    // Only the narrow key column of a matrix is left out.
    ReplyBytes matrix;
    // Dropping the 1-wide key column shifts 貨品名稱 to column A and leaves only three columns, so
    // nothing lands in column 4.
    matrix.int32(2).texts({"ID", "貨品名稱", "總店", "總數"}).texts({"12", "烏龍茶", "1,200", "1,200"}).end();
    const Sheet matrixSheet = exportSheet(readMatrixReply(matrix.reply(), Report::salesAmount));
    EXPECT_EQ(matrixSheet.cells.at({1, 1}), CellValue(std::string("貨品名稱")));
    EXPECT_EQ(matrixSheet.cells.at({2, 2}), CellValue(1200.0));
    EXPECT_FALSE(matrixSheet.cells.contains({1, 4}));

    // B_STOCK keeps its product codes; blank count cells stay empty.
    const Sheet branchSheet = exportSheet(branchStock());
    EXPECT_EQ(branchSheet.cells.at({2, 1}), CellValue(std::string("A001")));
    EXPECT_EQ(branchSheet.cells.at({2, 2}), CellValue(1500.0));
    EXPECT_FALSE(branchSheet.cells.contains({2, 3}));
}

// An .xls name becomes .xlsx, an .xlsx name keeps its case, and a name with no extension gets
// .xlsx appended.
TEST(ReportExport, WritesTheXlsxFileItNames) {
    EXPECT_EQ(exportFileName("/a/b.xls"), "/a/b.xlsx");
    EXPECT_EQ(exportFileName("/a/b.XLSX"), "/a/b.XLSX");
    EXPECT_EQ(exportFileName("/a/b"), "/a/b.xlsx");

    ScratchFolder folder;
    // An export over an existing file replaces it, and no .xls file is left beside it.
    std::ofstream(folder.path("old.xlsx")) << "an earlier export";
    const ExportOutcome outcome = writeReportExport(stockValue(2), folder.path("old.xls"));
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(outcome.fileName, folder.path("old.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(folder.path("old.xls")));

    // The read-back checks show that getCellText takes the column first: (1, 4) is row 4's totals
    // label. Row 3, column 3 is the second product's quantity, 1000+1.
    TZelboExcel written(outcome.fileName);
    EXPECT_EQ(written.getCellText(1, 1), "貨品類別");
    EXPECT_EQ(written.getCellText(2, 2), "茶0");
    EXPECT_EQ(written.getCellText(3, 3), "1001");
    EXPECT_EQ(written.getCellText(1, 4), "總數");

    // A folder that does not exist gives written false and a nonempty error instead of a file.
    const ExportOutcome failed = writeReportExport(stockValue(1), folder.path("missing/x.xlsx"));
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.error.empty());
}
