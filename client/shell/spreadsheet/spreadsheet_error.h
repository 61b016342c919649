#pragma once
#include <stdexcept>

// A spreadsheet file that cannot be read or written.
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
