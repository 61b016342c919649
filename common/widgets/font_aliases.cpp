/*
 * Sets FONTCONFIG_FILE to the first alias file found and leaves an existing setting alone.
 */
#include "common/widgets/font_aliases.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool useFontAliases()
{
    if (std::getenv("FONTCONFIG_FILE"))
        return true;
    std::vector<fs::path> candidates;
    std::error_code error;
    // On Linux this gives the program's own path; when it cannot be read, only the build-tree path
    // is tried.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        candidates.push_back(program.parent_path() / "fonts" / "quillo-fonts.conf");
    // QUILLO_FONTS_CONF is a macro supplied by the build.
    candidates.push_back(QUILLO_FONTS_CONF);
    for (const fs::path &candidate : candidates) {
        if (fs::is_regular_file(candidate, error)) {
            setenv("FONTCONFIG_FILE", candidate.c_str(), 1);
            return true;
        }
    }
    return false;
}
