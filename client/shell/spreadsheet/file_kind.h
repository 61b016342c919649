#pragma once
#include <string>

enum class SpreadsheetFileKind { xlsx, xls, other };

// What the file holds, by its first bytes (its name may say otherwise).
// Throws SpreadsheetError when it cannot be read.
SpreadsheetFileKind spreadsheetFileKind(const std::string &path);
