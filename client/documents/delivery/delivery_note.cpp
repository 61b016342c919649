#include "client/documents/delivery/delivery_note.h"

#include "client/shell/spreadsheet/office_printer.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/zelbo_excel.h"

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

void writeLine(TZelboExcel &book, int row, const DeliveryLine &line) {
    book.setCellValue(Cell::codeColumn, row, line.code);
    book.setCellValue(Cell::nameColumn, row, line.name);
    book.setCellValue(Cell::quantityColumn, row, line.quantity);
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

DeliveryPrint printDeliveryNote(const fs::path &workingFolder, const DeliveryNote &note) {
    using Outcome = DeliveryPrint::Outcome;
    const std::optional<fs::path> templateFile = findDeliveryTemplate(workingFolder);
    if (!templateFile) return {Outcome::preview, "找不到送貨單範本 delivery.xls, 改為列印出貨單.", {}};
    if (!findOfficeProgram()) return {Outcome::preview, "找不到 LibreOffice (soffice), 改為列印出貨單.", {}};
    try {
        TZelboExcel book(templateFile->string());
        if (!fillDeliveryPages(book, note, [&] { return book.printOut(); }))
            return {Outcome::failed, book.lastError(), {}};
        if (!book.save()) return {Outcome::printed, book.lastError(), {}};
        return {Outcome::printed, {}, book.savedFileName()};
    } catch (const SpreadsheetError &failure) {
        return {Outcome::preview, std::string(failure.what()) + ", 改為列印出貨單.", {}};
    }
}
