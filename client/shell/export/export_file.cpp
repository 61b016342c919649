/*
 * Maps the export formats to their save-dialog filter texts and file extensions through one table,
 * then picks an export's path and format and hands the table to that format's writer. The dialog's
 * selected filter gives the chosen format through formatOfFilter. exportTarget lets a known
 * extension on the typed name override that choice, and writeExportFile then calls the matching
 * writer.
 */
#include "client/shell/export/export_file.h"

#include "client/shell/export/export_writers.h"

#include <QFileInfo>

#include <array>

namespace {

struct FormatEntry {
    ExportFormat format;
    const char *filter;
    const char *extension;
};

// The entry order is the dialog's filter order, and the first entry is the fallback of entryOf and
// formatOfFilter.
const std::array<FormatEntry, 4> formats{{
    {ExportFormat::Xlsx, "Excel File (*.xlsx)", "xlsx"},
    {ExportFormat::Csv, "Comma 分隔檔案 (*.csv)", "csv"},
    {ExportFormat::Html, "HTML (*.htm)", "htm"},
    {ExportFormat::Doc, "DOC (*.doc)", "doc"},
}};

const FormatEntry &entryOf(ExportFormat format)
{
    for (const FormatEntry &entry : formats)
        if (entry.format == format)
            return entry;
    // Reached only for a format that has no entry in the table.
    return formats.front();
}

} // namespace

QString exportFileFilter()
{
    QStringList filters;
    for (const FormatEntry &entry : formats)
        filters.append(QString::fromUtf8(entry.filter));
    return filters.join(";;");
}

ExportFormat formatOfFilter(const QString &selectedFilter)
{
    for (const FormatEntry &entry : formats)
        if (selectedFilter == QString::fromUtf8(entry.filter))
            return entry.format;
    return formats.front().format;
}

ExportTarget exportTarget(const QString &path, ExportFormat chosen)
{
    // The suffix is compared lowercased, so "Sales.XLSX" keeps its path and gets Xlsx, and
    // "sales.html" gets Html even though the table lists "htm".
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const FormatEntry &entry : formats)
        if (suffix == QLatin1String(entry.extension))
            return {path, entry.format};
    if (suffix == QLatin1String("html"))
        return {path, ExportFormat::Html};
    // An old spreadsheet name gets the spreadsheet format it is written in.
    if (suffix == QLatin1String("xls"))
        return {path + QLatin1Char('x'), ExportFormat::Xlsx};
    // Any other name keeps its text and gains the chosen extension: "sales" with Csv chosen
    // becomes "sales.csv", and "sales.txt" becomes "sales.txt.csv".
    return {path + QLatin1Char('.') + QLatin1String(entryOf(chosen).extension), chosen};
}

bool writeExportFile(const ExportTable &table, const ExportTarget &target)
{
    switch (target.format) {
    case ExportFormat::Xlsx:
        return writeXlsxTable(table, target.path);
    case ExportFormat::Csv:
        return writeCsvTable(table, target.path);
    case ExportFormat::Html:
        return writeHtmlTable(table, target.path);
    case ExportFormat::Doc:
        // The Doc format writes RTF content under the .doc name.
        return writeRtfTable(table, target.path);
    }
    // Reached only for a value outside the enumerators.
    return false;
}
