#pragma once
// An archive as a byte stream over one or more volume files: the first under
// the archive's own name, further ones named after its volume base
// ("QuilloNet.qbk", "QuilloNet.002", ...). Concatenated in order they give
// the whole archive back, so `cat` and `gzip -dc` can restore it by hand.
#include "server/backup/atomic_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

struct VolumeHooks {
    // Asked before further volume `volume` (2, 3, ...) is opened; false
    // cancels. Without it an archive is never split (writing) and further
    // volumes are taken when their files exist (reading). Reading asks only
    // for a volume whose file exists.
    std::function<bool(int volume)> needVolume;
    // Writing only: the largest size of the volume about to be written at
    // that path; without it one volume of any size.
    std::function<std::int64_t(const std::filesystem::path &volume)> volumeCapacity;
};

// The free bytes of the disk that holds the file less 1024, at most
// 2147483647: how much of an archive fits there.
std::int64_t freeSpaceCapacity(const std::filesystem::path &volume);

class VolumeWriter {
public:
    VolumeWriter(std::filesystem::path archive, VolumeHooks hooks, FileWriter writer = writeWholeBuffer);
    // Throws BackupError on a failed write, a cancelled or a full volume.
    void write(const void *data, std::size_t size);
    // Puts the last volume in place.
    void finish();
    int volumeCount() const { return volume_; }

private:
    void open(const std::filesystem::path &file);

    std::filesystem::path archive_;
    VolumeHooks hooks_;
    FileWriter writer_;
    std::unique_ptr<AtomicFile> current_;
    std::int64_t capacity_ = 0;
    int volume_ = 0;
};

class VolumeReader {
public:
    // Throws BackupError when the first volume cannot be opened.
    VolumeReader(std::filesystem::path archive, VolumeHooks hooks);
    ~VolumeReader();
    VolumeReader(const VolumeReader &) = delete;
    VolumeReader &operator=(const VolumeReader &) = delete;

    // Up to `size` bytes of the current volume; 0 at its end.
    std::size_t read(void *buffer, std::size_t size);
    // Opens the next volume; false when there is none or it was cancelled.
    bool nextVolume();

private:
    std::filesystem::path archive_;
    VolumeHooks hooks_;
    int fd_ = -1;
    int volume_ = 1;
};
