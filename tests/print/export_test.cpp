/*
 * Checks how a printed stock grid becomes an export table, how that table is written as XLSX, CSV,
 * HTML and RTF, and how the preview form's export asks, writes and reports. The fixture builds a
 * five-column grid whose first column has the key width, and table() passes it with three title
 * lines to buildExportTable. Each writer test takes that same table, so a change in the table's
 * layout shows up in every format. The dialog tests drive modal boxes through ModalScript:
 * answer() records a box's question text and presses the given key.
 */
#include "client/shell/export/export_file.h"
#include "client/shell/export/export_writers.h"
#include "client/shell/grid/string_grid_model.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/spreadsheet/xlsx_reader.h"
#include "tests/print/modal_answer.h"
#include "tests/print/page_ops.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"
#include "tests/tools/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// unequal to any expected text.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stock report: hidden key column, code and name as text, two numbers.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        grid.setHeader({"ID", "編號", "名稱", "數量", "金額"});
        // The key width on column 0 makes buildExportTable drop it, which is why five grid columns
        // export as four.
        grid.setColumnWidth(0, StringGridModel::keyColumnWidth);
        grid.appendRow({"17", "00123", "鉛筆, 2B", "1,200", "3,456.50"});
        // This row mixes a comma, angle brackets, double quotes and an ampersand so every writer's
        // escaping is exercised; the row above has thousands separators and a leading zero.
        grid.appendRow({"18", "A-9", "<紅> \"筆\" & 墨", "-3", "0"});
    }

    // The empty third title line still counts as a row. With the final 2, the results below show
    // grid columns 1 and 2 as text and 3 and 4 as numbers.
    ExportTable table() const { return buildExportTable({"全家福商店", "存貨報表", ""}, grid, 2); }

    StringGridModel grid;
    // Each test gets its own temporary folder, so the file listings below start empty.
    QTemporaryDir folder;
};

TEST_F(GridExport, TableStartsWithTitleRowsAndDropsHiddenColumns)
{
    const ExportTable exported = table();
    // Seven rows: the four title rows counted by titleRows, the header at index 4 and the two data
    // rows.
    ASSERT_EQ(exported.rows.size(), 7u);
    EXPECT_EQ(exported.titleRows, 4);
    EXPECT_EQ(exported.rows[0], (QStringList{"全家福商店", "", "", ""}));
    EXPECT_EQ(exported.rows[1][0], "存貨報表");
    // An empty title line becomes a row of four empty strings, one per exported column.
    EXPECT_EQ(exported.rows[2], QStringList(4));
    EXPECT_EQ(exported.rows[4], (QStringList{"編號", "名稱", "數量", "金額"}));
    // Text or number by the printed grid's own columns: 1 and 2 are text.
    EXPECT_EQ(exported.numericColumns, (std::vector<bool>{false, false, true, true}));

    // A column the grid does not show (a raw value kept for sorting) is not
    // exported either, and the columns after it keep their kind.
    grid.setColumnWidth(3, 0);
    // With no titles, titleRows is 0 and the header is row 0. Zero width on grid column 3 removes
    // 數量, while 金額 stays numeric.
    const ExportTable shown = buildExportTable({}, grid, 2);
    EXPECT_EQ(shown.rows[0], (QStringList{"編號", "名稱", "金額"}));
    EXPECT_EQ(shown.numericColumns, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown.titleRows, 0);
}

TEST_F(GridExport, SpreadsheetKeepsTextColumnsAsTextAndNumbersAsNumbers)
{
    const QString path = folder.filePath("存貨.xlsx");
    ASSERT_TRUE(writeXlsxTable(table(), path));
    // XLSX rows and columns are 1-based here: row 1 holds title row 0, row 5 the header, and rows
    // 6 and 7 the data.
    const Sheet sheet = readXlsx(path.toStdString()).sheets.at(0);
    const auto cell = [&](int row, int column) { return sheet.cells.at(CellAddress{row, column}); };
    EXPECT_EQ(cell(1, 1), CellValue(std::string("全家福商店")));
    EXPECT_EQ(cell(5, 3), CellValue(std::string("數量")));
    // "00123" stays a string because its column is text. In numeric columns "1,200" and "3,456.50"
    // are read without separators as 1200 and 3456.5.
    EXPECT_EQ(cell(6, 1), CellValue(std::string("00123")));
    EXPECT_EQ(cell(6, 2), CellValue(std::string("鉛筆, 2B")));
    EXPECT_EQ(cell(6, 3), CellValue(1200.0));
    EXPECT_EQ(cell(6, 4), CellValue(3456.5));
    EXPECT_EQ(cell(7, 3), CellValue(-3.0));
    // The all-empty third title row writes no cell at all, so this lookup counts instead of
    // calling at().
    EXPECT_EQ(sheet.cells.count(CellAddress{3, 1}), 0u);
}

TEST_F(GridExport, CsvQuotesFieldsAndStartsWithAByteOrderMark)
{
    const QByteArray csv = csvText(table());
    // The three bytes are the UTF-8 byte order mark; they are skipped before the rest is split.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
    ASSERT_EQ(lines.size(), 8);  // seven rows and the empty text after the last CRLF
    EXPECT_EQ(lines[0], "全家福商店,,,");
    EXPECT_EQ(lines[2], ",,,");
    EXPECT_EQ(lines[4], "編號,名稱,數量,金額");
    // Any field holding a comma is quoted, so both numbers with thousands separators are quoted
    // even in numeric columns.
    EXPECT_EQ(lines[5], "00123,\"鉛筆, 2B\",\"1,200\",\"3,456.50\"");
    // Embedded double quotes are doubled inside a quoted field, while "-3" and "0" need no quotes.
    EXPECT_EQ(lines[6], "A-9,\"<紅> \"\"筆\"\" & 墨\",-3,0");
}

TEST_F(GridExport, HtmlAndDocumentEscapeTheirCells)
{
    const QString html = QString::fromUtf8(htmlText(table()));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    // The characters <, >, the double quote and & all become entities.
    EXPECT_TRUE(html.contains("<td>&lt;紅&gt; &quot;筆&quot; &amp; 墨</td>"));
    EXPECT_TRUE(html.contains("<th>編號</th>"));
    // Numeric columns get right-aligned cells, and text columns get plain ones.
    EXPECT_TRUE(html.contains("<td align=\"right\">3,456.50</td>"));
    // The key column's 17 never appears, because it is absent from the table.
    EXPECT_FALSE(html.contains("<td>17</td>"));

    const QByteArray rtf = rtfText(table());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
    // 鉛 is U+925B, written as a signed 16-bit \u value.
    EXPECT_TRUE(rtf.contains("\\u-28069?"));
    // \qr right-aligns the number cell.
    EXPECT_TRUE(rtf.contains("\\qr 3,456.50\\cell"));
    // There is one \row per table row, title rows included.
    EXPECT_EQ(rtf.count("\\row"), 7);
    // Equal counts of opening and closing braces are a coarse check that every group is closed.
    EXPECT_EQ(rtf.count("{"), rtf.count("}"));
}

TEST_F(GridExport, FileNameDecidesTheFormat)
{
    // Each case gives the file name chosen, the filter selected, the path expected to be written
    // and the format that should be picked.
    const struct {
        const char *chosen;
        ExportFormat filter;
        const char *written;
        ExportFormat format;
    } cases[] = {
        {"a.csv", ExportFormat::Xlsx, "a.csv", ExportFormat::Csv},
        {"a.HTM", ExportFormat::Xlsx, "a.HTM", ExportFormat::Html},
        {"a.doc", ExportFormat::Csv, "a.doc", ExportFormat::Doc},
        {"a.xls", ExportFormat::Csv, "a.xlsx", ExportFormat::Xlsx},
        {"a.txt", ExportFormat::Csv, "a.txt.csv", ExportFormat::Csv},
        {"report", ExportFormat::Doc, "report.doc", ExportFormat::Doc},
    };
    // A known extension wins over the filter in any letter case, and .xls is written as .xlsx. An
    // unknown or missing extension gets the filter's extension appended.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        const ExportTarget target = exportTarget(c.chosen, c.filter);
        EXPECT_EQ(target.path, c.written);
        EXPECT_EQ(target.format, c.format);
    }
    // The filter's pattern decides the format, whatever words come before it.
    EXPECT_EQ(formatOfFilter("Comma 分隔檔案 (*.csv)"), ExportFormat::Csv);
    EXPECT_TRUE(exportFileFilter().startsWith("Excel File (*.xlsx)"));
}

TEST_F(GridExport, ExportAsksBeforeReplacingAndReportsTheRowsWritten)
{
    // printGrid gives the form a grid to export; without any printGrid call, the export button is
    // refused, as the last fixture test shows.
    TPrintPreviewForm preview(nullptr);
    preview.printTitle("全家福商店", "存貨報表", "");
    preview.printGrid(50, 130, grid, QFont(), 2);
    const QString path = folder.filePath("存貨.csv");
    // A file already at the target makes exportToFile ask before replacing it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    QString question;
    {
        // Each script lives in its own scope, so it answers only the boxes raised by the call
        // inside that scope.
        ModalScript no({answer(question, Qt::Key_N)});
        EXPECT_FALSE(preview.exportToFile(path, ExportFormat::Csv));
    }
    EXPECT_EQ(question, "檔案存在, 取代它嗎?");
    // Answering No returns false and leaves the old bytes untouched.
    EXPECT_EQ(fileBytes(path), "old contents");

    QString done;
    {
        ModalScript yes({answer(question, Qt::Key_Y)});
        // Yes is given to the replace question, and the completion message is recorded and
        // answered No, so the file is not opened.
        ModalScript notOpened({answer(done, Qt::Key_N)});
        EXPECT_TRUE(preview.exportToFile(path, ExportFormat::Csv));
    }
    // The count is the two data rows, not the seven table rows.
    EXPECT_EQ(done, QString("2 個資料已成功輸出到%1, 開啟嗎?").arg(path));
    EXPECT_TRUE(fileBytes(path).contains("00123"));
    // Only the target remains in the folder, so the write leaves nothing else beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"存貨.csv"});
}

TEST_F(GridExport, UnwritableTargetKeepsWhatWasThereAndSaysSo)
{
    TPrintPreviewForm preview(nullptr);
    preview.printGrid(50, 50, grid, QFont(), 2);
    for (const char *name : {"busy.xlsx", "busy.csv", "busy.htm", "busy.doc"}) {
        SCOPED_TRACE(name);
        // A folder of that name cannot be replaced by a file, whoever runs the test.
        const QString path = folder.filePath(name);
        // The inside subfolder makes the directory non-empty, and checking it afterwards shows
        // nothing was deleted.
        ASSERT_TRUE(QDir().mkpath(path + "/inside"));
        QString message;
        {
            // Pressing Yes at the replace question makes the write actually be attempted.
            ModalScript replace({ModalScript::pressKey(Qt::Key_Y)});
            ModalScript failed({answer(message, Qt::Key_Escape)});
            EXPECT_FALSE(preview.exportToFile(path, ExportFormat::Xlsx));
        }
        EXPECT_EQ(message, "檔案可能使用中, 不能寫入.");
        EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
    }
    // None of the four failed writes leaves any file in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(GridExport, ExportWithoutAPrintedGridIsRefused)
{
    TPrintPreviewForm preview(nullptr);
    QString message;
    ModalScript script({answer(message, Qt::Key_Escape)});
    // No printGrid call precedes the click, so the form shows only the refusal.
    preview.exportButtonClick();
    EXPECT_EQ(message, "無法使用這功能.");
}

} // namespace

// A price list printed with every column as text: its prices, totals and
// quantities still go into the spreadsheet as numbers, shown in the grid's
// own form; codes and barcodes of digits stay text.
TEST_F(GridExport, NumbersInTextColumnsGoInAsNumbersInTheGridsForm)
{
    StringGridModel prices;
    prices.setHeader({"ID", "編號", "條碼", "名稱", "成本", "總值", "平均"});
    // Column 0 takes the key width and is dropped, so XLSX column 1 is 編號 and row 1 is the header.
    prices.setColumnWidth(0, StringGridModel::keyColumnWidth);
    prices.appendRow({"1", "00123", "4710001234567", "鉛筆", "7.00", "1,374,865", "1.8"});
    prices.appendRow({"2", "123", "4710001234574", "墨水", "12.50", "1,061,322", "3.2"});
    const QString path = folder.filePath("價目.xlsx");
    // A last text column of -1 prints every column as text, yet the price columns still go in as
    // numbers.
    ASSERT_TRUE(writeXlsxTable(buildExportTable({}, prices, -1), path));

    const Sheet sheet = readXlsx(path.toStdString()).sheets.at(0);
    const auto cell = [&](int row, int column) { return sheet.cells.at(CellAddress{row, column}); };
    EXPECT_EQ(cell(2, 1), CellValue(std::string("00123")));
    // "123" in the code column stays text even though it has no leading zero.
    EXPECT_EQ(cell(3, 1), CellValue(std::string("123")));
    // The thirteen-digit barcode stays text instead of becoming a large number.
    EXPECT_EQ(cell(2, 2), CellValue(std::string("4710001234567")));
    EXPECT_EQ(cell(2, 4), CellValue(7.0));
    // "1,374,865" loses its separators and is stored as 1374865.
    EXPECT_EQ(cell(2, 5), CellValue(1374865.0));
    EXPECT_EQ(cell(3, 6), CellValue(3.2));

    if (!toolAvailable("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed";
    // What a spreadsheet program shows: the grid's own texts.
    const QString profile = QUrl::fromLocalFile(folder.filePath("profile")).toString();
    // The LibreOffice profile is placed in the temporary folder. The conversion writes 價目.csv
    // beside the XLSX, showing each cell as a spreadsheet program would.
    runTool({"soffice", "-env:UserInstallation=" + profile.toStdString(), "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
             "--outdir", folder.path().toStdString(), path.toStdString()});
    const QString shown = QString::fromUtf8(fileBytes(folder.filePath("價目.csv")));
    // "7.00" keeps two decimals and "1,374,865" keeps its separators, so the stored number format
    // follows the grid's text and not just the value.
    EXPECT_TRUE(shown.contains("7.00")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\"1,374,865\"")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(",1.8")) << shown.toStdString();
}
