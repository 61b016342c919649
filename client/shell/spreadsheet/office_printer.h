#pragma once
// Printing and converting spreadsheet files through LibreOffice, when it is
// installed. The program is run directly (no shell) and waited for.
#include <optional>
#include <string>

// The full path of LibreOffice's program on PATH ("soffice", then
// "libreoffice"), if there is one.
std::optional<std::string> findOfficeProgram();

// Prints the file on the default printer with `<program> --headless -p`.
// False with a reason when the program cannot be started or reports a
// failure.
bool printWithOffice(const std::string &program, const std::string &file, std::string &error);

// Converts the file with `<program> --headless --convert-to <extension>` into
// `folder`, which receives "<stem>.<extension>"; returns that file, or nothing
// with a reason when no file came out.
std::optional<std::string> convertWithOffice(const std::string &program, const std::string &file,
                                             const std::string &extension, const std::string &folder,
                                             std::string &error);
