#include "common/db/shared_index_blocks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// True when `descriptor` is open on the file `wanted` describes.
bool isDescriptorOf(int descriptor, const struct stat &wanted) {
    struct stat open {};
    return ::fstat(descriptor, &open) == 0 && S_ISREG(open.st_mode) && open.st_dev == wanted.st_dev &&
           open.st_ino == wanted.st_ino;
}

// Every number the process may give a descriptor: when /proc/self/fd cannot
// be read (no descriptor left to read it with, or no /proc).
int anyDescriptorOf(const struct stat &wanted) {
    rlimit limit {};
    const rlim_t numbers = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                               ? limit.rlim_cur
                               : rlim_t{1} << 20;
    for (rlim_t descriptor = 0; descriptor < numbers; ++descriptor)
        if (isDescriptorOf(static_cast<int>(descriptor), wanted)) return static_cast<int>(descriptor);
    return -1;
}

// The process's open descriptor of the file at `path`, or -1 (errno set).
int openDescriptorOf(const std::string &path) {
    struct stat wanted {};
    if (::stat(path.c_str(), &wanted) != 0) return -1;
    int found = -1;
    if (DIR *descriptors = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(descriptors)) {
            char *end = nullptr;
            const long descriptor = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || descriptor == ::dirfd(descriptors)) continue;
            if (isDescriptorOf(static_cast<int>(descriptor), wanted)) {
                found = static_cast<int>(descriptor);
                break;
            }
        }
        ::closedir(descriptors);
    } else {
        found = anyDescriptorOf(wanted);
    }
    if (found < 0) errno = ENOENT;
    return found;
}

}  // namespace

std::int64_t sharedIndexLength(const std::string &indexPath) {
    struct stat index {};
    return ::stat(indexPath.c_str(), &index) == 0 ? index.st_size : 0;
}

int allocateSharedIndex(const std::string &indexPath, std::int64_t unusedFrom, std::int64_t bytes) {
    const int descriptor = openDescriptorOf(indexPath);
    if (descriptor < 0) return errno;
    // From the beginning: blocks already there cost nothing, and none is
    // missed that an earlier growth left without.
    int rc = 0;
    do rc = ::fallocate(descriptor, 0, 0, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
    while (rc == EINTR);
    if (rc != EOPNOTSUPP) return rc;
    if (unusedFrom >= bytes) return 0;
    do rc = ::posix_fallocate(descriptor, static_cast<off_t>(unusedFrom), static_cast<off_t>(bytes - unusedFrom));
    while (rc == EINTR);
    return rc;
}

std::int64_t sharedIndexMappedBytes(int region, int regionSize) {
    const std::int64_t pageSize = ::sysconf(_SC_PAGESIZE);
    const std::int64_t regionsPerMap = std::max<std::int64_t>(1, pageSize / regionSize);
    return (region + regionsPerMap) / regionsPerMap * regionsPerMap * regionSize;
}
