#pragma once
// Reads printed label sheets back: a PDF is rendered page by page with
// pdftoppm and the barcode of every cell is decoded with zbarimg (which
// reports identical symbols of one picture only once, so cells are read
// one by one).
#include <QImage>
#include <QPrinter>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "client/documents/label_sheet/label_grid.h"

// Empty when both tools are installed, else the reason to skip.
std::string missingPdfTools();

// A printer set-up that writes a PDF to `path`, for TBarcodeNetForm::choosePrinter.
std::function<bool(QPrinter &)> printToPdf(const QString &path);

inline constexpr int pdfDotsPerInch = 300;

int pdfPageCount(const QString &pdf);
// Page `page` (from 1) of the PDF at pdfDotsPerInch.
QImage renderPdfPage(const QString &pdf, int page);

// The texts decoded in each cell of a sheet, row by row; "" for a cell
// without a readable barcode.
std::vector<std::string> decodeCells(const QImage &page, const SheetLayout &layout, int columns, int rows);
