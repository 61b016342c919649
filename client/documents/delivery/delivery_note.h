#pragma once
// The delivery note of a sales order: the shop's own spreadsheet template,
// filled in a copy and printed a page of 12 lines at a time through
// LibreOffice. The copy keeps everything of the template but the cells
// written; the template itself is never written over.
//
// Cells (column letter, row): C8 customer, C9-C11 the customer's address
// lines, G8 the order number, G9 its date, G10 the remark; each line's code,
// name and quantity in A, C and H of rows 15 to 26. A quantity goes in as a
// number, in the cell's own format, so that the template's formulas (a SUM
// over H15:H26) count it; every other cell is text.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TZelboExcel;

struct DeliveryLine {
    std::string code;
    std::string name;
    std::string quantity;  // as the order window shows it
};

struct DeliveryNote {
    std::string customer;
    std::array<std::string, 3> address;
    std::string number;
    std::string date;
    std::string remark;
    std::vector<DeliveryLine> lines;
};

inline constexpr int deliveryLinesPerPage = 12;
inline constexpr int deliveryFirstLineRow = 15;

// Writes the header cells, then the lines a page at a time, running
// `printPage` after each full page and after the last one, whose unused line
// rows are emptied first (an earlier page leaves its lines there). Stops with
// false as soon as `printPage` fails.
bool fillDeliveryPages(TZelboExcel &book, const DeliveryNote &note, const std::function<bool()> &printPage);

// The template in the folder: "delivery.xls", else "delivery.xlsx". Nothing
// when there is neither.
std::optional<std::filesystem::path> findDeliveryTemplate(const std::filesystem::path &folder);

// The filled copy of the last note, beside the template: the program's own
// file, written anew by every print.
inline constexpr const char *deliveryFilledName = "delivery-filled.xlsx";

struct DeliveryPrint {
    enum class Outcome {
        printed,  // every page went to LibreOffice
        preview,  // no usable template or no LibreOffice: `message` says why, the caller previews the window
        failed,   // a page could not be printed (or nothing could be, for want of a temporary folder): `message` says why
    };
    Outcome outcome = Outcome::failed;
    std::string message;
    // The filled copy (printed: holds the last page); empty when it was not saved.
    std::string savedFile;
};

// Whether the system has a default printer: LibreOffice prints there, and
// without one it prints nothing yet reports success.
bool hasDefaultPrinter();

// Fills and prints the template of `workingFolder` (an .xls template is
// first converted to .xlsx by LibreOffice, in a temporary folder), then saves
// the filled copy beside it as deliveryFilledName. Without a printer
// (`printerReady` false) nothing is filled and the outcome is failed, saying
// so. Never throws.
DeliveryPrint printDeliveryNote(const std::filesystem::path &workingFolder, const DeliveryNote &note,
                                const std::function<bool()> &printerReady = hasDefaultPrinter);
