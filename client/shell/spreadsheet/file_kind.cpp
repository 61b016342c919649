/*
 * Sorts a file by its first four bytes alone. A file that cannot be opened throws, while a file
 * shorter than four bytes is simply other.
 */
#include "client/shell/spreadsheet/file_kind.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <algorithm>
#include <fstream>

SpreadsheetFileKind spreadsheetFileKind(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw SpreadsheetError("無法讀取檔案.");
    char magic[4] = {};
    if (!file.read(magic, sizeof magic))
        return SpreadsheetFileKind::other;
    if (std::equal(magic, magic + 4, "PK\x03\x04"))
        return SpreadsheetFileKind::xlsx;
    if (std::equal(magic, magic + 4, "\xD0\xCF\x11\xE0"))
        return SpreadsheetFileKind::xls;
    return SpreadsheetFileKind::other;
}
