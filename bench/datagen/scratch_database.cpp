/*
 * Makes a unique temporary folder with mkdtemp and moves the process into it, so a database opened
 * by a relative name lands there. On destruction it closes the database, returns to the earlier
 * folder and deletes the folder, ignoring any errors.
 */
#include "bench/datagen/scratch_database.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

ScratchDatabase::ScratchDatabase(const std::string &tag) : previous_(std::filesystem::current_path()) {
    std::string folder = (std::filesystem::temp_directory_path() / ("quillo-bench-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create " + folder);
    folder_ = folder;
    std::filesystem::current_path(folder_);
}

ScratchDatabase::~ScratchDatabase() {
    database_.close();
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

bool ScratchDatabase::open() {
    if (database_.open("QuilloNet")) return true;
    std::fprintf(stderr, "%s\n", database_.openErrorText().c_str());
    return false;
}
