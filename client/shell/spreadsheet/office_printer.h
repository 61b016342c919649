#pragma once
// Printing of spreadsheet files through LibreOffice, when it is installed.
#include <optional>
#include <string>

// The full path of LibreOffice's program on PATH ("soffice", then
// "libreoffice"), if there is one.
std::optional<std::string> findOfficeProgram();

// Prints the file on the default printer with `<program> --headless -p`, run
// directly (no shell) and waited for. False with a reason when the program
// cannot be started or reports a failure.
bool printWithOffice(const std::string &program, const std::string &file, std::string &error);
