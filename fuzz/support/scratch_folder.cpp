#include "fuzz/support/scratch_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
        std::filesystem::current_path(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::current_path(path.parent_path(), ignored);
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path &scratchFolder() {
    static Folder folder;
    return folder.path;
}
