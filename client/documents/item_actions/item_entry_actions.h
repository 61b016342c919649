#pragma once
// The three ways every document window takes item lines besides typing a
// code: the barcode box, the hand-held reader ("載入") and an item sheet
// ("匯入"). Each puts its items into the window's sink (the order look-up,
// the transfer look-up, the stock take's counts) and returns the grid row of
// the last item taken, 0 when none was; the window then recomputes its totals
// in every case and makes that row current.
//
// A lost connection stops at once with the connection message; a file with
// any bad line is refused whole with one message that lists them.
#include "client/documents/items/item_sink.h"

#include <filesystem>

#include <QString>

class QLineEdit;
class QWidget;

// Enter in the barcode box: trims the box; when empty, focuses `saveButton`
// and does nothing else. Otherwise takes the barcode with count 1 ("找不到條碼."
// when unknown) and empties the box; a look-up that lost the connection keeps
// the barcode in the box for the next Enter.
int enterBarcodeBox(QWidget *owner, ItemSink &sink, QLineEdit *box, QWidget *saveButton);

// Runs IR_Read.exe of the working folder and takes what it left in data.txt.
// The wait shows a box whose "取消" stops the reader.
int readFromReader(QWidget *owner, ItemSink &sink, const std::filesystem::path &workingFolder);

// Asks for a workbook and takes the barcodes and counts of its first sheet.
int importItemSheet(QWidget *owner, ItemSink &sink, const std::filesystem::path &workingFolder);
// The same for a file already chosen.
int importItemSheetFile(QWidget *owner, ItemSink &sink, const QString &file);
