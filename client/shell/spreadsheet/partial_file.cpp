/*
 * Writes through "<path>.saving" and renames it over path only once write returns, removing the
 * partial file whenever write throws or the rename fails.
 */
#include "client/shell/spreadsheet/partial_file.h"

#include "client/shell/spreadsheet/spreadsheet_error.h"

#include <filesystem>
#include <system_error>

void writeThroughPartialFile(const std::string &path, const std::function<void(const std::string &partial)> &write)
{
    const std::string partial = path + ".saving";
    std::error_code error;
    try {
        write(partial);
    } catch (...) {
        std::filesystem::remove(partial, error);
        throw;
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw SpreadsheetError("cannot write " + path);
    }
}
