/*
 * Checks a label settings record and returns the first value a sheet cannot be laid out with.
 */
#include "client/documents/labels/label_setup_check.h"

#include "client/documents/label_sheet/label_symbology.h"
#include "client/shell/print/paper_sizes.h"

bool sheetCellsInRange(int columns, int rows) {
    return columns > 0 && rows > 0 && columns <= maxSheetCells && rows <= maxSheetCells;
}

std::optional<std::string> labelSetupProblem(const BarcodeSetup &setup) {
    if (!labelSymbologyType(setup.code)) return "條碼形式錯誤.";
    // The paper index must lie between 0 and PaperCustom; only the custom paper needs a positive
    // width and height.
    if (setup.pageSize < 0 || setup.pageSize > PaperCustom) return "紙張錯誤.";
    if (setup.pageSize == PaperCustom && (setup.pageWidth <= 0 || setup.pageHeight <= 0)) return "紙張大小錯誤.";
    // Checks run in this order, so a record with several faults reports only the first.
    if (!sheetCellsInRange(setup.col, setup.row)) return "行列數量錯誤.";
    return std::nullopt;
}
