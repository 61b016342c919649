/*
 * Splits an archive stream across volume files while writing and rejoins them while reading.
 * VolumeWriter writes each volume through an AtomicFile. When the current volume is full it
 * commits it, asks needVolume for the next and opens it under the volume base name, so each volume
 * appears on disk only when complete. VolumeReader reads one volume to its end, and the caller
 * calls nextVolume to go on.
 */
#include "server/backup/archive_volumes.h"

#include "server/backup/archive_names.h"
#include "server/backup/backup_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

namespace {

// Caps a volume at the largest 32-bit signed size.
constexpr std::int64_t largestVolume = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int64_t freeSpaceCapacity(const std::filesystem::path &volume) {
    std::error_code error;
    const auto folder = volume.parent_path().empty() ? std::filesystem::path(".") : volume.parent_path();
    const auto space = std::filesystem::space(folder, error);
    if (error) return 0;
    const auto available = static_cast<std::int64_t>(space.available);
    // With 5000 bytes free the capacity is 3976. With 1000 free it is -24, which open rejects as
    // no room; a failed space query gives 0, rejected the same way.
    return available > largestVolume ? largestVolume : available - 1024;
}

VolumeWriter::VolumeWriter(std::filesystem::path archive, VolumeHooks hooks, FileWriter writer)
    : archive_(std::move(archive)), hooks_(std::move(hooks)), writer_(std::move(writer)) {
    open(archive_);
}

void VolumeWriter::open(const std::filesystem::path &file) {
    // Without a capacity hook the limit is the int64 maximum, so write never splits.
    capacity_ = hooks_.volumeCapacity ? hooks_.volumeCapacity(file) : std::numeric_limits<std::int64_t>::max();
    if (capacity_ <= 0) throw BackupError(file.string() + ": no room for a volume");
    current_ = std::make_unique<AtomicFile>(file, writer_);
    // volume_ counts the volumes opened: 1 after the constructor, so volumeCount gives the total.
    ++volume_;
}

void VolumeWriter::write(const void *data, std::size_t size) {
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const auto used = static_cast<std::int64_t>(current_->bytesWritten());
        // The check runs before each piece, so a volume that ends exactly at capacity is committed
        // only when more data comes; otherwise finish commits it as the last one.
        if (used >= capacity_) {
            current_->commit();
            const int next = volume_ + 1;
            if (!hooks_.needVolume || !hooks_.needVolume(next))
                throw BackupError(archive_.string() + ": volume " + std::to_string(next) + " was not given");
            open(volumeFileName(volumeBase(archive_), next));
            continue;
        }
        // Example: with capacity 100, 90 used and 30 bytes to write, 10 go here, then the loop
        // commits and opens the next volume for the other 20.
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(capacity_ - used, static_cast<std::int64_t>(size)));
        current_->write(bytes, piece);
        bytes += piece;
        size -= piece;
    }
}

void VolumeWriter::finish() { current_->commit(); }

VolumeReader::VolumeReader(std::filesystem::path archive, VolumeHooks hooks)
    : archive_(std::move(archive)), hooks_(std::move(hooks)) {
    fd_ = ::open(archive_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw BackupError(fileErrorText(archive_, "cannot open"), ArchiveProblem::unreadable);
}

VolumeReader::~VolumeReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t VolumeReader::read(void *buffer, std::size_t size) {
    for (;;) {
        const ssize_t done = ::read(fd_, buffer, size);
        // Interrupted reads are retried and any other error throws; 0 means the end of this
        // volume, not of the archive.
        if (done >= 0) return static_cast<std::size_t>(done);
        if (errno != EINTR) throw BackupError(fileErrorText(archive_, "cannot read"), ArchiveProblem::unreadable);
    }
}

bool VolumeReader::nextVolume() {
    const int next = volume_ + 1;
    const auto file = volumeFileName(volumeBase(archive_), next);
    // Without the next volume's file the archive is incomplete (cut short,
    // or empty): nothing to ask for.
    if (!std::filesystem::exists(file)) return false;
    if (hooks_.needVolume && !hooks_.needVolume(next)) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // When the open fails the current descriptor and volume_ are kept, so the reader stays on the
    // last volume.
    if (fd < 0) return false;
    ::close(fd_);
    fd_ = fd;
    volume_ = next;
    return true;
}
