/*
 * Turns the three item sources into calls on an ItemSink, then turns the outcomes into messages
 * and a grid row. The barcode box calls addItem once itself. The reader and the sheet first read
 * their file whole into an ItemList and refuse it when any line is bad; only then do they pass it
 * to enterSource, which runs enterItems under a wait cursor and a progress box. Every path that
 * stops early returns 0.
 */
#include "client/documents/item_actions/item_entry_actions.h"

#include "client/documents/item_actions/entry_progress_box.h"
#include "client/documents/items/entry_messages.h"
#include "client/documents/items/item_entry_run.h"
#include "client/documents/items/item_sheet.h"
#include "client/documents/items/reader_data.h"
#include "client/documents/items/reader_program.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/widgets/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include <optional>

namespace {

// Enters a source read whole, its progress shown while it runs long.
// Nothing when the entry stopped early (a lost connection, a line quantity
// that cannot be read), after saying why.
std::optional<EntryReport> enterSource(QWidget *owner, ItemSink &sink, const ItemList &source) {
    EntryReport report;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ran = false;
    {
        // The box lives in this block only, so it is closed before the cursor is restored and
        // before any message below is shown.
        EntryProgressBox progress(owner);
        ran = runRequests(owner, [&] { report = enterItems(sink, source, progress.progress()); });
    }
    QApplication::restoreOverrideCursor();
    // When runRequests returns false the entry gives no report, and lines merged before the
    // failure stay in the grid.
    if (!ran)
        return std::nullopt;
    if (!report.stoppedBy.empty()) {
        messageBox(QString::fromStdString(report.stoppedBy), owner);
        return std::nullopt;
    }
    return report;
}

} // namespace

int enterBarcodeBox(QWidget *owner, ItemSink &sink, QLineEdit *box, QWidget *saveButton) {
    // The trimmed text is written back at once, so the box is left trimmed even when the look-up
    // fails.
    const QString barcode = box->text().trimmed();
    box->setText(barcode);
    if (barcode.isEmpty()) {
        saveButton->setFocus();
        return 0;
    }
    ItemAdded added;
    // A look-up that lost the connection leaves the barcode for the next
    // try; any answer empties the box for the next scan.
    if (!runRequests(owner, [&] { added = sink.addItem(barcode.toStdString(), 1); }))
        return 0;
    box->clear();
    if (added.outcome == ItemAdded::Unknown)
        messageBox(unknownBarcodeMessage, owner);
    // Unknown returns 0, the same as when no item is taken.
    return added.outcome == ItemAdded::Added ? added.row : 0;
}

int readFromReader(QWidget *owner, ItemSink &sink, const std::filesystem::path &workingFolder) {
    ReaderProgram reader(workingFolder);
    if (!reader.available()) {
        messageBox(readerMissingMessage, owner);
        return 0;
    }
    // The dialog is scoped to this lambda, so it is destroyed as soon as run returns. The
    // single-shot show is bound to it and never fires after that, so a reader that finishes within
    // 400 ms shows no box.
    const ReaderProgram::Outcome outcome = [&] {
        // Shown only when the reader takes a while; its "取消" stops it.
        QProgressDialog wait(QStringLiteral("等待 IR_Read.exe 完成..."), QStringLiteral("取消"), 0, 0, owner);
        wait.setWindowTitle(QStringLiteral("載入"));
        wait.setWindowModality(Qt::WindowModal);
        QObject::connect(&wait, &QProgressDialog::canceled, &reader, &ReaderProgram::cancel);
        QTimer::singleShot(400, &wait, &QProgressDialog::show);
        return reader.run();
    }();
    if (outcome == ReaderProgram::FailedToStart) {
        messageBox(QStringLiteral("無法執行 IR_Read.exe."), owner);
        return 0;
    }
    // A cancelled run, or one that left no data file, ends quietly with no message.
    if (outcome == ReaderProgram::Cancelled || !std::filesystem::exists(reader.dataFile()))
        return 0;

    const ItemList source = readReaderDataFile(reader.dataFile());
    if (!source.bad.empty()) {
        messageBox(badLinesMessage(QStringLiteral("data.txt"), QStringLiteral("行"), source.bad), owner);
        return 0;
    }
    const auto report = enterSource(owner, sink, source);
    if (!report)
        return 0;
    if (!report->unknown.empty())
        messageBox(unknownBarcodesMessage(report->unknown), owner);
    return report->lastRow;
}

int importItemSheet(QWidget *owner, ItemSink &sink, const std::filesystem::path &workingFolder) {
    const QString file = QFileDialog::getOpenFileName(
        owner, QStringLiteral("匯入"), QString::fromStdString(workingFolder.string()),
        QStringLiteral("Excel File (*.xls *.xlsx)"));
    // An empty name means the file dialog was cancelled.
    return file.isEmpty() ? 0 : importItemSheetFile(owner, sink, file);
}

int importItemSheetFile(QWidget *owner, ItemSink &sink, const QString &file) {
    ItemList source;
    try {
        // Opening the workbook and reading it share one try, so a SpreadsheetError from either is
        // shown as it is.
        const TZelboExcel book(file.toStdString());
        source = readItemSheet(book);
    } catch (const SpreadsheetError &error) {
        messageBox(QString::fromStdString(error.what()), owner);
        return 0;
    }
    if (!source.bad.empty()) {
        messageBox(badLinesMessage(file, QStringLiteral("列"), source.bad), owner);
        return 0;
    }
    const auto report = enterSource(owner, sink, source);
    if (!report)
        return 0;
    // A successful import always ends with exactly one message. Unknown barcodes are appended to
    // the summary rather than shown in a box of their own, as the reader does.
    QString message = sheetImportMessage(*report, source.skipped, file);
    if (!report->unknown.empty())
        message += "\n\n" + unknownBarcodesMessage(report->unknown);
    messageBox(message, owner);
    return report->lastRow;
}
