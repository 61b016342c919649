#pragma once
#include <stdexcept>

// A spreadsheet file that cannot be read or written.
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a file of a spreadsheet's kind cannot be read (cut short, garbled, or
// one its reader cannot finish); the caller names the file.
inline constexpr const char *damagedFileText = "檔案已損壞, 無法讀取.";
