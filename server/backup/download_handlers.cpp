/*
 * Serves two download requests: SendClient sends the client program compressed with zlib, and
 * SendBackup sends the newest automatic backup archive to an employee holding backupDownloadRight.
 * Both answer with a four-byte little-endian size. When that size is not zero, the file name and
 * the bytes follow in pieces of streamPiece; a size of 0 means nothing is sent.
 * registerBackupHandlers puts both handlers in a RequestTable, each holding a reference to the
 * database it serves.
 */
#include "server/backup/download_handlers.h"

#include "common/core/zlib_stream.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/records/rights_held.h"
#include "server/backup/archive_names.h"
#include "server/backup/backup_error.h"
#include "server/backup/backup_rotation.h"
#include "server/core/request_access.h"
#include "server/core/server_globals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace {

constexpr std::size_t streamPiece = 8192;

void writeSize(WWWconnection &connection, std::int32_t size) {
    unsigned char bytes[4];
    // The signed size goes out as its unsigned bit pattern in little-endian order.
    storeLittleEndian(bytes, static_cast<std::uint32_t>(size));
    writeRaw(connection, bytes, sizeof bytes);
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path &file) {
        // fd stays -1 when the open fails, as it does for an empty path; callers test it.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd = -1;
};

bool mayDownloadBackups(zelboDatabase &database, const WWWconnection &connection) {
    // Without a session there is no employee to check, so the right is refused.
    if (!connection.session) return false;
    Employee employee;
    return loadRecord(database, *connection.session, employee) &&
           (withRightsInForce(employee).permission & backupDownloadRight);
}

// Streams the open file's first `size` bytes; a file that ends early fails
// the session, since its length has already been announced.
void streamFile(WWWconnection &connection, int fd, std::int64_t size) {
    char piece[streamPiece];
    while (size > 0) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size, streamPiece));
        const ssize_t got = ::read(fd, piece, wanted);
        // An interrupted read is retried. End of file or an error before size reaches 0 throws,
        // since the client already expects the announced length.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw BackupError("the backup archive could not be read to its end");
        writeRaw(connection, piece, static_cast<std::uint32_t>(got));
        size -= got;
    }
}

}  // namespace

int sendClientProgram(WWWconnection &connection, zelboDatabase &database) {
    const auto program = std::filesystem::path(database.folder()) / clientProgramName;
    std::ifstream file(program, std::ios::binary);
    if (!file) throw BackupError(program.string() + ": cannot open");
    std::stringstream compressed(std::ios::in | std::ios::out | std::ios::binary);
    TZlib zlib;
    if (zlib.compress(file, compressed, 6) != 0) throw BackupError(program.string() + ": cannot compress");
    // An empty program file is answered with size 0 and no name, the same as having nothing to
    // send.
    if (zlib.sourceSize == 0) {
        writeSize(connection, 0);
        return 1;
    }
    const std::string bytes = compressed.str();
    // The size field is a signed 32-bit value, so a larger result cannot be announced.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw BackupError(program.string() + ": too large to send");
    writeSize(connection, static_cast<std::int32_t>(bytes.size()));
    writeString(connection, clientProgramName);
    // Example: a 20000-byte result goes out as pieces of 8192, 8192 and 3616 bytes.
    for (std::size_t sent = 0; sent < bytes.size(); sent += streamPiece)
        writeRaw(connection, bytes.data() + sent,
                 static_cast<std::uint32_t>(std::min(streamPiece, bytes.size() - sent)));
    return 1;
}

std::optional<std::filesystem::path> latestBackupArchive(zelboDatabase &database) {
    BackupRecord record;
    if (!loadSingle(database, record)) throw BackupError("no BackupRecord");
    const int number = lastArchiveNumber(record);
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newestTime{};
    // Each folder is checked for both the daily and the closing archive of the last number. The
    // newest by modification time wins, and the first one found wins a tie.
    for (const auto &folder : backupFolders(record, database.folder())) {
        for (const ArchiveKind kind : {ArchiveKind::daily, ArchiveKind::atClose}) {
            const auto archive = folder / archiveFileName(database.name(), number, kind);
            std::error_code error;
            const auto time = std::filesystem::last_write_time(archive, error);
            // Missing and non-regular paths are skipped; when none is found the result is empty.
            if (error || !std::filesystem::is_regular_file(archive, error)) continue;
            if (!newest || time > newestTime) {
                newest = archive;
                newestTime = time;
            }
        }
    }
    return newest;
}

int sendLatestBackup(WWWconnection &connection, zelboDatabase &database) {
    // The transaction covers the rights check and the reading of the record.
    beginTransaction(database, SendBackup);
    if (!mayDownloadBackups(database, connection)) {
        database.commit();  // no read waits on a client that does not read
        writeSize(connection, 0);  // the raw stream of "no file", which a downloader can read
        return 1;
    }
    const auto archive = latestBackupArchive(database);
    // Opened before the read ends: a backup that replaces the archive
    // meanwhile renames a new file in and leaves this one as it is.
    OpenFile file(archive ? *archive : std::filesystem::path());
    database.commit();

    struct stat info {};
    // The file must be open and its size must fit the signed 32-bit field; otherwise the client
    // gets size 0. An open descriptor means archive held a path, since the empty path never opens.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 ||
        info.st_size > std::numeric_limits<std::int32_t>::max()) {
        writeSize(connection, 0);
        return 1;
    }
    writeSize(connection, static_cast<std::int32_t>(info.st_size));
    writeString(connection, archive->filename().string());
    streamFile(connection, file.fd, info.st_size);
    return 1;
}

void registerBackupHandlers(RequestTable &table, zelboDatabase &database) {
    // The handlers keep a reference, so the database must outlive the table.
    table[SendClient] = [&database](WWWconnection &connection) {
        return sendClientProgram(connection, database);
    };
    table[SendBackup] = [&database](WWWconnection &connection) {
        return sendLatestBackup(connection, database);
    };
}

// The one-argument form serves the server's global database.
void registerBackupHandlers(RequestTable &table) { registerBackupHandlers(table, serverDatabase); }
