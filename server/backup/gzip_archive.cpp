/*
 * Compresses one file into a single gzip member written through a VolumeWriter, and inflates such
 * a member from a VolumeReader into an AtomicFile. Both directions move data in 64 KiB chunks.
 * Small RAII wrappers own the zlib streams and the input descriptor, so every throw still ends the
 * stream and closes the file. Writing reports progress as the bytes read against the size fstat
 * gave at open. Reading walks volumes until the stream ends, then rejects anything after it.
 */
#include "server/backup/gzip_archive.h"

#include "server/backup/backup_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <vector>

namespace {

constexpr std::size_t chunkSize = 64 * 1024;
// 15 is the largest window zlib offers, 32 KiB.
constexpr int gzipWindow = 15 + 16;  // zlib's way of asking for the gzip wrapper
constexpr int unixOperatingSystem = 3;

class Deflater {
public:
    Deflater() {
        // Level Z_BEST_SPEED with memLevel 8, zlib's default memory setting.
        if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, gzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw BackupError("cannot start compression");
    }
    ~Deflater() { deflateEnd(&stream); }
    z_stream stream{};
};

class Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream, gzipWindow) != Z_OK) throw BackupError("cannot start decompression");
    }
    ~Inflater() { inflateEnd(&stream); }
    z_stream stream{};
};

class InputFile {
public:
    explicit InputFile(const std::filesystem::path &file) : file_(file) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw BackupError(fileErrorText(file, "cannot open"));
        struct stat info {};
        // When fstat fails, size stays 0 and writeGzipArchive reports no progress at all.
        if (::fstat(fd, &info) == 0) size = info.st_size;
    }
    ~InputFile() { ::close(fd); }

    std::size_t read(unsigned char *buffer, std::size_t capacity) {
        for (;;) {
            // A read interrupted by a signal is retried; a return of zero means end of file.
            const ssize_t done = ::read(fd, buffer, capacity);
            if (done >= 0) return static_cast<std::size_t>(done);
            if (errno != EINTR) throw BackupError(fileErrorText(file_, "cannot read"));
        }
    }

    int fd = -1;
    std::int64_t size = 0;

private:
    std::filesystem::path file_;
};

}  // namespace

void writeGzipArchive(const std::filesystem::path &source, const std::string &memberName,
                      std::int64_t stamp, VolumeWriter &target, const ProgressHook &progress) {
    InputFile input(source);
    Deflater deflater;
    z_stream &z = deflater.stream;
    // deflateSetHeader keeps only the pointer, so the NUL-terminated name must live in this vector
    // until deflate has emitted the header.
    std::vector<Bytef> name(memberName.begin(), memberName.end());
    name.push_back(0);
    gz_header header{};
    header.name = name.data();
    header.time = static_cast<uLong>(stamp);
    header.os = unixOperatingSystem;
    if (deflateSetHeader(&z, &header) != Z_OK) throw BackupError("cannot write the archive header");

    std::vector<unsigned char> in(chunkSize), out(chunkSize);
    std::int64_t consumed = 0;
    int flush = Z_NO_FLUSH;
    // A zero-byte read marks the end: that last pass runs deflate with Z_FINISH and no input,
    // which writes the gzip trailer with its CRC and length.
    while (flush != Z_FINISH) {
        const std::size_t got = input.read(in.data(), in.size());
        consumed += static_cast<std::int64_t>(got);
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        int result = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) throw BackupError("compression failed");
            target.write(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && result != Z_STREAM_END) throw BackupError("compression did not finish");
        // Example: for a 204800-byte file, the first chunk gives consumed = 65536 and reports
        // 65536*100/204800 = 32. The final pass reports 100.
        if (progress && input.size > 0) progress(static_cast<int>(consumed * 100 / input.size));
    }
}

void readGzipArchive(VolumeReader &source, AtomicFile &target) {
    Inflater inflater;
    z_stream &z = inflater.stream;
    std::vector<unsigned char> in(chunkSize), out(chunkSize);
    for (;;) {
        // Refills only once zlib has consumed everything, so unread input is never overwritten.
        if (z.avail_in == 0) {
            const std::size_t got = source.read(in.data(), in.size());
            if (got == 0) {
                // An empty read moves on to the next volume. Running out of volumes before the
                // stream end means the archive is incomplete.
                if (source.nextVolume()) continue;
                throw BackupError("the archive is cut short", ArchiveProblem::incomplete);
            }
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress was possible with this buffer, and the loop then
        // reads more input. A CRC or length mismatch in the gzip trailer comes back as
        // Z_DATA_ERROR and is reported as damage.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw BackupError(std::string("the archive is damaged: ") + (z.msg ? z.msg : "bad data"),
                              ArchiveProblem::damaged);
        target.write(out.data(), out.size() - z.avail_out);
        // The output of the final inflate call is written before the loop ends.
        if (result == Z_STREAM_END) break;
    }
    unsigned char extra = 0;
    // Leftover input after the stream end, or even one further byte from the reader, counts as
    // damage; this includes a second concatenated gzip member.
    if (z.avail_in > 0 || source.read(&extra, 1) > 0)
        throw BackupError("the archive has data after its end", ArchiveProblem::damaged);
}
