/*
 * Writes a file under a temporary name and moves it over the target only on commit. The temporary
 * is made beside the target, so the rename stays within one folder. write counts the bytes handed
 * to the writer, and commit flushes, closes, renames and then flushes the folder. A destructor
 * without a commit closes and deletes the temporary.
 */
#include "server/backup/atomic_file.h"

#include "server/backup/backup_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

bool writeWholeBuffer(int fd, const void *data, std::size_t size) {
    const char *bytes = static_cast<const char *>(data);
    // write may store fewer bytes than asked, so the loop moves past what was written and retries
    // the rest; EINTR is retried too.
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string fileErrorText(const std::filesystem::path &file, const char *what) {
    return file.string() + ": " + what + ": " + std::strerror(errno);
}

void syncFolder(const std::filesystem::path &folder) {
    const std::filesystem::path name = folder.empty() ? "." : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename itself succeeded; nothing more to do
    ::fsync(fd);
    ::close(fd);
}

AtomicFile::AtomicFile(std::filesystem::path target, FileWriter writer)
    : target_(std::move(target)), writer_(std::move(writer)) {
    // For target "dir/a.qbk" the pattern is "dir/.a.qbk.tmp-XXXXXX", and mkostemp replaces the six
    // Xs in place.
    std::string pattern =
        (target_.parent_path() / ("." + target_.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp creates the file with owner-only rights.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw BackupError(fileErrorText(target_, "cannot create"), ArchiveProblem::cannotWrite);
    // Taken only after mkostemp has filled in the name, so it names the real file.
    temporary_ = pattern;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::write(const void *data, std::size_t size) {
    if (!writer_(fd_, data, size)) throw BackupError(fileErrorText(target_, "cannot write"), ArchiveProblem::cannotWrite);
    written_ += size;
}

void AtomicFile::commit() {
    if (::fsync(fd_) != 0) throw BackupError(fileErrorText(target_, "cannot flush"));
    const int fd = fd_;
    // fd_ is cleared before close, so the destructor never closes it again, even when close fails.
    fd_ = -1;
    if (::close(fd) != 0) throw BackupError(fileErrorText(target_, "cannot close"));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw BackupError(fileErrorText(target_, "cannot replace"));
    // Set only after the rename, so a failed rename still lets the destructor delete the
    // temporary.
    committed_ = true;
    // Nothing here throws: the file is already in place.
    syncFolder(target_.parent_path());
}
