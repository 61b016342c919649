#pragma once
// The file formats of the grid export. Each writer goes through a temporary
// file renamed over the target once complete, so a failed write leaves an
// earlier file as it was; each returns false when the file cannot be written.
#include "client/shell/export/export_table.h"

#include <QByteArray>
#include <QString>

// Spreadsheet: text columns as text, number columns as numbers in bold with
// "#,##0.00" (a cell of a number column that holds no number stays text).
bool writeXlsxTable(const ExportTable &table, const QString &path);
// Comma-separated, RFC 4180 quoting, CRLF line ends, UTF-8 with a byte-order mark.
bool writeCsvTable(const ExportTable &table, const QString &path);
// An HTML table, UTF-8 declared in the page, every cell escaped.
bool writeHtmlTable(const ExportTable &table, const QString &path);
// A word-processor document: an RTF table with the grid's column widths.
bool writeRtfTable(const ExportTable &table, const QString &path);

// The same texts in memory, for the writers above.
QByteArray csvText(const ExportTable &table);
QByteArray htmlText(const ExportTable &table);
QByteArray rtfText(const ExportTable &table);
