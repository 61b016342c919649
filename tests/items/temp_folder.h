/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp, which fills in the
 * XXXXXX in place. The destructor removes the folder and everything in it. write stores bytes in
 * binary mode so line endings reach the file unchanged.
 */
#pragma once
// A temporary folder for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-items-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(folder); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }
    std::filesystem::path write(const std::string &name, const std::string &bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

private:
    std::filesystem::path folder;
};
