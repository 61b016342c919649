/*
 * Gives each test its own folder, made by mkdtemp under the system temp directory. Files are
 * written into it, or fixtures copied into it, and reached by bare name through path(). The
 * destructor removes the folder and everything in it. Copying is deleted, so only one object ever
 * removes a given folder. fileBytes reads a whole file as a binary string.
 */
#pragma once
// A temporary working folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-sheet-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::string path(const std::string &name) const { return (folder / name).string(); }

    std::string write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    std::string copyFixture(const std::string &name) const
    {
        // With default options, copy_file throws if a file of that name already exists in the
        // folder.
        std::filesystem::copy_file(std::string(SPREADSHEET_FIXTURES) + "/" + name, path(name));
        return path(name);
    }

private:
    std::filesystem::path folder;
};

inline std::string fileBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
