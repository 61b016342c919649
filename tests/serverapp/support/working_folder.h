#pragma once
// A fresh temporary folder that is the process's working folder while the
// object lives (the server keeps its database and backups there); removed
// with everything in it afterwards.
#include <filesystem>

class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};
