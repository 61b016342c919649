/*
 * Renders an ExportTable as xlsx, CSV, HTML or RTF. The text formats are built whole in memory by
 * csvText, htmlText and rtfText and written through saveBytes. The spreadsheet goes through a
 * workbook model and writeXlsx. Each writer treats row titleRows as the grid's header and the rows
 * after it as data, and applies the numeric column flags only from the header down.
 */
#include "client/shell/export/export_writers.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/xlsx_writer.h"
#include "common/core/number_text.h"

#include <QSaveFile>

namespace {

bool saveBytes(const QByteArray &bytes, const QString &path)
{
    // QSaveFile writes to a temporary file, and only commit replaces the target; a short write
    // cancels it, so the target is left untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The cell format that shows a number as the grid wrote it: its decimals,
// and separators unless the text has none where it would need them.
std::string numberFormatOf(const QString &text)
{
    // "1,234.50" gives 2 decimals and "#,##0.00"; "12345" has five whole digits and no comma, so
    // it gets "0"; "-3" counts one whole digit and gets "#,##0".
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
    const qsizetype wholeDigits = (point < 0 ? text.size() : point) - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
    const bool grouped = text.contains(QLatin1Char(',')) || wholeDigits <= 3;
    std::string format = grouped ? "#,##0" : "0";
    if (decimals > 0)
        format += "." + std::string(std::size_t(decimals), '0');
    return format;
}

bool isGridDataRow(const ExportTable &table, std::size_t row)
{
    // The header row, at index titleRows, is excluded so that its title stays text.
    return int(row) > table.titleRows;
}

QString csvField(const QString &text)
{
    // Only fields holding a comma, quote or line break are quoted, with inner quotes doubled:
    // a,"b" becomes "a,""b""".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// RTF text: the control characters escaped, everything beyond ASCII as
// \uN? with N the signed UTF-16 unit.
QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            out += '\\';
            out += char(code);
        } else if (code == u'\n') {
            out += "\\line ";
        } else if (code < 0x80) {
            if (code >= 0x20)
                out += char(code);
        } else {
            out += "\\u" + QByteArray::number(int(std::int16_t(code))) + '?';
        }
    }
    return out;
}

// 1440 twips per inch over 96 pixels per inch.
constexpr int twipsPerPixel = 15;
// The floor keeps a very narrow or hidden-width column readable in the document.
constexpr int narrowestRtfColumn = 20;  // pixels

} // namespace

bool writeXlsxTable(const ExportTable &table, const QString &path)
{
    WorkbookModel workbook = newWorkbookModel();
    Sheet &sheet = workbook.sheets.front();
    const CellStyle numberStyle{true, "#,##0.00"};  // a numbers column's header and empty cells
    const CellStyle textStyle{false, "@"};
    for (std::size_t column = 0; column < table.columnWidths.size(); ++column)
        sheet.columnWidths[int(column) + 1] = std::max(table.columnWidths[column], 8) / 7.0;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // gridRow covers the header too, so a numeric column's header gets numberStyle, while
        // title rows get no style at all.
        const bool gridRow = int(row) >= table.titleRows;
        for (qsizetype column = 0; column < table.rows[row].size(); ++column) {
            const QString &text = table.rows[row][column];
            const CellAddress address{int(row) + 1, int(column) + 1};
            const bool numeric = gridRow && table.numericColumns[std::size_t(column)];
            if (gridRow)
                sheet.styles[address] = numeric ? numberStyle : textStyle;
            if (text.isEmpty())
                continue;
            double number = 0;
            // Only data cells that parse become numbers, each formatted after its own text; header
            // titles and unparsable cells are stored as strings.
            if (numeric && isGridDataRow(table, row) && tryParseFloatText(text.toStdString(), number)) {
                sheet.cells[address] = number;
                sheet.styles[address] = CellStyle{true, numberFormatOf(text)};
            } else
                sheet.cells[address] = text.toStdString();
        }
    }
    try {
        writeXlsx(workbook, path.toStdString());
        return true;
    } catch (const SpreadsheetError &) {
        return false;
    }
}

QByteArray csvText(const ExportTable &table)
{
    // A UTF-8 byte-order mark opens the text.
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList &row : table.rows) {
        QStringList fields;
        for (const QString &cell : row)
            fields.append(csvField(cell));
        out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}

bool writeCsvTable(const ExportTable &table, const QString &path)
{
    return saveBytes(csvText(table), path);
}

QByteArray htmlText(const ExportTable &table)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    // The page title is the first title line, when there is one.
    if (!table.rows.empty() && table.titleRows > 0)
        out += table.rows.front().value(0).toHtmlEscaped();
    out += QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // Header cells become th; numeric columns are right-aligned from the header down.
        const bool header = int(row) == table.titleRows;
        out += QStringLiteral("<tr>");
        for (qsizetype column = 0; column < table.rows[row].size(); ++column) {
            const bool right = int(row) >= table.titleRows && table.numericColumns[std::size_t(column)];
            out += header ? QStringLiteral("<th") : QStringLiteral("<td");
            if (right)
                out += QStringLiteral(" align=\"right\"");
            out += QLatin1Char('>') + table.rows[row][column].toHtmlEscaped();
            out += header ? QStringLiteral("</th>") : QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

bool writeHtmlTable(const ExportTable &table, const QString &path)
{
    return saveBytes(htmlText(table), path);
}

QByteArray rtfText(const ExportTable &table)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg950\\deff0\\uc1"
                     "{\\fonttbl{\\f0\\fnil\\fcharset136 PMingLiU;}}\n\\f0\\fs20\n";
    // One row definition is built once from the widths and repeated before every row: four single
    // borders per cell, with cumulative \cellx right edges, so widths of 100 and 5 pixels give
    // 1500 and 1800 twips.
    QByteArray rowStart = "\\trowd\\trgaph60\\trleft0";
    int right = 0;
    for (const int width : table.columnWidths) {
        right += std::max(width, narrowestRtfColumn) * twipsPerPixel;
        rowStart += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(right);
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        out += rowStart + '\n';
        for (qsizetype column = 0; column < table.rows[row].size(); ++column) {
            const bool right = int(row) >= table.titleRows && table.numericColumns[std::size_t(column)];
            out += right ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ";
            out += rtfEscaped(table.rows[row][column]) + "\\cell\n";
        }
        out += "\\row\n";
    }
    // A closing paragraph outside the table ends the document.
    out += "\\pard\\par\n}\n";
    return out;
}

bool writeRtfTable(const ExportTable &table, const QString &path)
{
    return saveBytes(rtfText(table), path);
}
