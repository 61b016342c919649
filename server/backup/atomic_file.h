#pragma once
// A file that appears under its name only once it is complete: the bytes go
// to a temporary file beside it (owner-only rights), which is flushed to disk
// and renamed over the target. Until then, and after any failure, a file
// already there under that name stays as it was.
#include <cstddef>
#include <filesystem>
#include <functional>

// Writes all of the bytes to the open file descriptor; false on failure with
// errno set. Tests put a failing one in to stand for a full disk.
using FileWriter = std::function<bool(int fd, const void *data, std::size_t size)>;

bool writeWholeBuffer(int fd, const void *data, std::size_t size);

class AtomicFile {
public:
    // Creates the temporary file; throws BackupError when it cannot.
    explicit AtomicFile(std::filesystem::path target, FileWriter writer = writeWholeBuffer);
    // Removes the temporary file unless committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Throws BackupError on failure.
    void write(const void *data, std::size_t size);
    // Flushes, renames into place and flushes the folder entry.
    void commit();

    const std::filesystem::path &target() const { return target_; }
    const std::filesystem::path &temporaryPath() const { return temporary_; }
    std::size_t bytesWritten() const { return written_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileWriter writer_;
    int fd_ = -1;
    std::size_t written_ = 0;
    bool committed_ = false;
};

// Flushes a folder's entries (a rename inside it) to disk.
void syncFolder(const std::filesystem::path &folder);

// "<file>: <reason of errno>".
std::string fileErrorText(const std::filesystem::path &file, const char *what);
