// The check a restore makes of an archive before it touches anything: the
// archive is inflated into a temporary file and the result checked as a
// database. Any bytes are either refused (BackupError) or a whole, sound
// archive.
#include "fuzz/support/scratch_folder.h"
#include "server/backup/archive_volumes.h"
#include "server/backup/atomic_file.h"
#include "server/backup/backup_error.h"
#include "server/backup/database_snapshot.h"
#include "server/backup/gzip_archive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::filesystem::path archive = writeInputFile("QuilloNet.qbk", data, size);
    try {
        AtomicFile restored(scratchFolder() / "restored.qdb");
        VolumeReader reader(archive, VolumeHooks{[](int) { return false; }, {}});
        readGzipArchive(reader, restored);
        checkDatabaseFile(restored.temporaryPath());
    } catch (const BackupError &) {
        // refused, as a restore would be
    }
    return 0;
}
