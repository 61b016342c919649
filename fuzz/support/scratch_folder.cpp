/*
 * Gives every fuzz target one scratch folder, created on first use and made the working folder,
 * plus a way to write each input into it.
 */
#include "fuzz/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern sits in a writable string
        // and is read back as the path.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
        std::filesystem::current_path(path);
    }
    ~Folder() {
        std::error_code ignored;
        // Leaves the folder before deleting it; errors are ignored because this runs during exit.
        std::filesystem::current_path(path.parent_path(), ignored);
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path &scratchFolder() {
    static Folder folder;
    return folder.path;
}

std::filesystem::path writeInputFile(const std::string &name, const std::uint8_t *data, std::size_t size) {
    const std::filesystem::path path = scratchFolder() / name;
    // Truncating lets each input replace the last one's bytes, and the stream closes on return, so
    // the caller reads a complete file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path;
}
