#include "client/documents/delivery/delivery_note.h"

#include "client/shell/spreadsheet/file_kind.h"
#include "client/shell/spreadsheet/office_printer.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/temporary_folder.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/core/number_text.h"

#include <QPrinterInfo>

namespace fs = std::filesystem;

namespace {

namespace Cell {
constexpr int customerColumn = 3;  // C8, address lines C9-C11
constexpr int customerRow = 8;
constexpr int orderColumn = 7;  // G8 number, G9 date, G10 remark
constexpr int codeColumn = 1;
constexpr int nameColumn = 3;
constexpr int quantityColumn = 8;
} // namespace Cell

// A number text ("1,000") as the number it shows; any other text as it is.
void writeNumber(TZelboExcel &book, int column, int row, const std::string &text) {
    double value = 0;
    if (tryParseFloatText(text, value))
        book.setCellValue(column, row, value);
    else
        book.setCellValue(column, row, text);
}

void writeLine(TZelboExcel &book, int row, const DeliveryLine &line) {
    book.setCellValue(Cell::codeColumn, row, line.code);
    book.setCellValue(Cell::nameColumn, row, line.name);
    writeNumber(book, Cell::quantityColumn, row, line.quantity);
}

} // namespace

bool fillDeliveryPages(TZelboExcel &book, const DeliveryNote &note, const std::function<bool()> &printPage) {
    book.setCellValue(Cell::customerColumn, Cell::customerRow, note.customer);
    for (int line = 0; line < 3; ++line)
        book.setCellValue(Cell::customerColumn, Cell::customerRow + 1 + line, note.address[line]);
    book.setCellValue(Cell::orderColumn, Cell::customerRow, note.number);
    book.setCellValue(Cell::orderColumn, Cell::customerRow + 1, note.date);
    book.setCellValue(Cell::orderColumn, Cell::customerRow + 2, note.remark);

    int onPage = 0;
    for (const DeliveryLine &line : note.lines) {
        writeLine(book, deliveryFirstLineRow + onPage, line);
        if (++onPage == deliveryLinesPerPage) {
            if (!printPage()) return false;
            onPage = 0;
        }
    }
    if (onPage == 0) return true;
    for (int row = deliveryFirstLineRow + onPage; row < deliveryFirstLineRow + deliveryLinesPerPage; ++row)
        writeLine(book, row, {});
    return printPage();
}

std::optional<fs::path> findDeliveryTemplate(const fs::path &folder) {
    for (const char *name : {"delivery.xls", "delivery.xlsx"}) {
        std::error_code error;
        if (fs::is_regular_file(folder / name, error)) return folder / name;
    }
    return std::nullopt;
}

namespace {

// The template as an .xlsx file: itself, or an .xls converted into `scratch`.
// Nothing, with the reason, when there is none to fill.
std::optional<std::string> templateWorkbook(const fs::path &templateFile, const std::string &office,
                                            const TemporaryFolder &scratch, std::string &reason) {
    switch (spreadsheetFileKind(templateFile.string())) {
    case SpreadsheetFileKind::xlsx:
        return templateFile.string();
    case SpreadsheetFileKind::xls:
        return convertWithOffice(office, templateFile.string(), "xlsx", scratch.path().string(), reason);
    case SpreadsheetFileKind::other:
        break;
    }
    reason = "送貨單範本 " + templateFile.filename().string() + " 不是試算表檔案.";
    return std::nullopt;
}

} // namespace

bool hasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

DeliveryPrint printDeliveryNote(const fs::path &workingFolder, const DeliveryNote &note,
                                const std::function<bool()> &printerReady) {
    using Outcome = DeliveryPrint::Outcome;
    const std::optional<fs::path> templateFile = findDeliveryTemplate(workingFolder);
    if (!templateFile) return {Outcome::preview, "找不到送貨單範本 delivery.xls, 改為列印出貨單.", {}};
    const std::optional<std::string> office = findOfficeProgram();
    if (!office) return {Outcome::preview, "找不到 LibreOffice (soffice), 改為列印出貨單.", {}};
    if (!printerReady()) return {Outcome::failed, "沒有安裝列印機, 不能列印送貨單.", {}};
    const TemporaryFolder scratch;
    if (!scratch.made()) return {Outcome::failed, scratch.error() + " 無法列印送貨單.", {}};
    std::string reason;
    try {
        const std::optional<std::string> workbook = templateWorkbook(*templateFile, *office, scratch, reason);
        if (!workbook) return {Outcome::preview, reason + " 改為列印出貨單.", {}};
        TZelboExcel book(*workbook);
        if (!fillDeliveryPages(book, note, [&] { return book.printOut(); }))
            return {Outcome::failed, book.lastError(), {}};
        if (!book.saveAs((workingFolder / deliveryFilledName).string()))
            return {Outcome::printed, book.lastError(), {}};
        return {Outcome::printed, {}, book.savedFileName()};
    } catch (const SpreadsheetError &failure) {
        const std::string name = templateFile->filename().string();
        return {Outcome::preview, "送貨單範本 " + name + " 無法開啟 (" + failure.what() + "), 改為列印出貨單.", {}};
    }
}
