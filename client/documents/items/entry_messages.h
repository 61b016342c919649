#pragma once
// The texts the item entry shows.
#include "client/documents/items/item_entry_run.h"
#include "client/documents/items/item_list.h"

#include <QString>
#include <QStringList>

inline const QString unknownBarcodeMessage = QStringLiteral("找不到條碼.");
inline const QString readerMissingMessage = QStringLiteral("找不到 IR_Read.exe 檔案.");

// Every bad line of a source in one message; nothing was merged. `source`
// names the file, `lineWord` is "行" for data.txt and "列" for a sheet.
QString badLinesMessage(const QString &source, const QString &lineWord,
                        const std::vector<BadItemLine> &bad);

// "找不到條碼 '<barcode>'." for each unknown barcode, one a line; empty when
// every barcode was known.
QString unknownBarcodesMessage(const std::vector<std::string> &unknown);

// The result of a sheet import: the rows stored, then the unknown and the
// skipped rows when there are any.
QString sheetImportMessage(const EntryReport &report, int skipped, const QString &file);
