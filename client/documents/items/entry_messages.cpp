/*
 * Builds the message texts of the item entry. Each list is cut at 20 entries, and moreLines then
 * adds the full count.
 */
#include "client/documents/items/entry_messages.h"

namespace {

// Long lists are cut: a message box taller than the screen cannot be closed.
constexpr std::size_t listedLines = 20;

QString moreLines(std::size_t total) {
    // Example: with 25 bad lines the first 20 are listed, then "... (共 25 項)"; with 20 or fewer
    // nothing is added.
    return total > listedLines ? QString("\n... (共 %1 項)").arg(total) : QString();
}

} // namespace

QString badLinesMessage(const QString &source, const QString &lineWord,
                        const std::vector<BadItemLine> &bad) {
    QString text = source + " 有錯誤, 沒有加入任何貨品:";
    for (std::size_t i = 0; i < bad.size() && i < listedLines; ++i) {
        const BadItemLine &line = bad[i];
        text += "\n";
        if (line.line > 0)
            text += QString("第 %1 %2 '%3': ").arg(line.line).arg(lineWord, QString::fromStdString(line.text));
        text += QString::fromStdString(line.reason);
    }
    return text + moreLines(bad.size());
}

QString unknownBarcodesMessage(const std::vector<std::string> &unknown) {
    QStringList lines;
    for (std::size_t i = 0; i < unknown.size() && i < listedLines; ++i)
        lines << QString("找不到條碼 '%1'.").arg(QString::fromStdString(unknown[i]));
    // Empty input gives an empty string, with no count line.
    return lines.join("\n") + (unknown.empty() ? QString() : moreLines(unknown.size()));
}

QString sheetImportMessage(const EntryReport &report, int skipped, const QString &file) {
    // report.added counts items taken rather than lines, so a barcode on two rows counts twice
    // even when both merge into one line.
    QString text = QString("%1資料已成功由%2輸入.").arg(report.added).arg(file);
    if (!report.unknown.empty())
        text += QString("\n找不到條碼: %1 列").arg(report.unknown.size());
    if (skipped > 0)
        text += QString("\n數量為 0 或以下, 略過: %1 列").arg(skipped);
    return text;
}
