#pragma once
// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes. Never throws: when no folder can be
// made (TMPDIR names a folder that is gone, the disk is full), made() is
// false and error() says why.
#include <filesystem>
#include <string>

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool made() const { return !folder.empty(); }
    const std::filesystem::path &path() const { return folder; }
    const std::string &error() const { return failure; }

private:
    std::filesystem::path folder;
    std::string failure;
};
