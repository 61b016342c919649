/*
 * Makes a folder with a unique name under the system temporary folder using mkdtemp, recording an
 * error text instead of throwing when that fails; the destructor removes the folder and everything
 * in it only when one was made.
 */
#include "client/shell/spreadsheet/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

TemporaryFolder::TemporaryFolder()
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::temp_directory_path(error);
    if (error) {
        const char *named = std::getenv("TMPDIR");
        failure = std::string("找不到暫存資料夾") + (named ? std::string(" ") + named : std::string()) + ".";
        return;
    }
    std::string pattern = (parent / "quillo-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the folder's final name on success.
    if (!mkdtemp(pattern.data())) {
        failure = "無法在 " + parent.string() + " 建立暫存資料夾: " + std::strerror(errno);
        return;
    }
    folder = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (made())
        std::filesystem::remove_all(folder, ignored);
}
