#pragma once
// Which file an export writes and in what format: the format follows the
// file's extension; a name without a known extension gets the extension of
// the format chosen in the save dialog.
#include "client/shell/export/export_table.h"

#include <QString>

enum class ExportFormat { Xlsx, Csv, Html, Doc };

// The save dialog's filter list, spreadsheets first.
QString exportFileFilter();
// The format of one entry of that list (the first one when unknown).
ExportFormat formatOfFilter(const QString &selectedFilter);

struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::Xlsx;
};
ExportTarget exportTarget(const QString &path, ExportFormat chosen);

bool writeExportFile(const ExportTable &table, const ExportTarget &target);
