/*
 * Counts the frames in the write-ahead log from its file size, and fills that log with committed
 * changes until it holds a chosen number of frames.
 */
#include "tests/fault_vfs/index_growth.h"

#include "common/db/sql_statement.h"

#include <filesystem>
#include <stdexcept>

std::int64_t logFrames() {
    constexpr std::int64_t headerBytes = 32;
    // A frame is a 24-byte frame header followed by one 4096-byte page.
    constexpr std::int64_t frameBytes = 24 + 4096;
    std::error_code error;
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size("QuilloNet.qdb-wal", error));
    // Example: 32 + 3 × 4120 = 12392 bytes gives 3 frames. A missing file, or one shorter than the
    // header, gives 0.
    return error || bytes < headerBytes ? 0 : (bytes - headerBytes) / frameBytes;
}

void fillLogBelowIndexGrowth(zelboDatabase &db, std::int64_t target) {
    const auto change = [&](const char *sql, std::int64_t bytes) {
        db.beginExclusive();
        SqlStatement insert(db, sql);
        if (bytes > 0) insert.bind(1, bytes);
        insert.run();
        db.commit();
    };
    db.beginExclusive();
    db.execute("CREATE TABLE IF NOT EXISTS Filler(data BLOB)");
    db.commit();
    if (logFrames() >= target - 100) throw std::logic_error("the log is too long to fill");
    // One large blob brings the log to about 100 frames below the target. With 10 frames and a
    // target of 3990, it writes 3880 × 4096 bytes.
    change("INSERT INTO Filler VALUES (zeroblob(?1))", (target - 100 - logFrames()) * 4096);
    while (logFrames() < target) change("INSERT INTO Filler VALUES (0)", 0);
    if (logFrames() > target + 5) throw std::logic_error("the log grew past the filling");
}
