/*
 * Makes a fresh temporary folder, enters it, and on destruction goes back and deletes it.
 */
#include "tests/serverapp/support/working_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

WorkingFolder::WorkingFolder() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-serverapp-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern then names the new folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    folder = pattern;
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    // It goes back first so the folder being removed is not the current one. The error_code forms
    // keep the destructor from throwing.
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(folder, ignored);
}
