#include "common/db/zelbo_database.h"

#include "common/db/big5_collation.h"
#include "common/db/db_exception.h"
#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// File systems on which SQLite's locking and WAL cannot be trusted, or that
// cannot be written at all.
bool isLocalFileSystem(const std::string &folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return true;  // let open report the real error
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x9660UL:      // ISO 9660
    case 0x15013346UL:  // UDF
        return false;
    default:
        return true;
    }
}

std::string errnoText(const std::string &what) { return what + ": " + std::strerror(errno); }

}  // namespace

zelboDatabase::~zelboDatabase() { close(); }

std::string zelboDatabase::filePath() const {
    return (std::filesystem::path(folder_) / (name_ + ".qdb")).string();
}

bool zelboDatabase::fail(OpenFailure failure, std::string text) {
    if (connection_) sqlite3_close_v2(connection_);
    connection_ = nullptr;
    if (lockFile_ >= 0) ::close(lockFile_);
    lockFile_ = -1;
    openFailure_ = failure;
    openErrorText_ = std::move(text);
    return false;
}

bool zelboDatabase::open(const std::string &name) {
    close();
    openFailure_ = OpenFailure::none;
    openErrorText_.clear();
    std::error_code error;
    folder_ = std::filesystem::current_path(error).string();
    if (error) return fail(OpenFailure::cannotOpen, "current folder: " + error.message());
    name_ = name;
    const std::string path = filePath();

    if (!isLocalFileSystem(folder_))
        return fail(OpenFailure::notLocalFolder, folder_ + " is not on a local disk");

    // The lock file keeps a second server (or a second object in this one)
    // off the same database; flock is released by the system if we die.
    lockFile_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFile_ < 0) return fail(OpenFailure::cannotOpen, errnoText(path + ".lock"));
    if (flock(lockFile_, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        return fail(busy ? OpenFailure::inUse : OpenFailure::cannotOpen,
                    busy ? path + " is in use by another program" : errnoText(path + ".lock"));
    }

    // Created by us with owner-only rights; SQLite gives its -wal and -shm
    // files the rights of the database file.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return fail(OpenFailure::cannotOpen, errnoText(path));
    fchmod(file, 0600);
    ::close(file);

    if (sqlite3_open_v2(path.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string text = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        return fail(OpenFailure::cannotOpen, path + ": " + text);
    }
    try {
        configureConnection();
        beginExclusive();
        ensureTable(*this, "OidCounter", false, {{"next", "INTEGER NOT NULL"}});
        SqlStatement seed(*this, "INSERT INTO OidCounter(next) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM OidCounter)");
        seed.run();
        runSchemaInstallers(*this);
        commit();
    } catch (const std::exception &e) {
        if (holdsExclusive()) {
            rollback();
            commit();
        }
        return fail(OpenFailure::cannotOpen, path + ": " + e.what());
    }
    return true;
}

void zelboDatabase::configureConnection() {
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA foreign_keys=OFF");
    sqlite3_busy_timeout(connection_, 5000);
    registerBig5Collation(connection_);
}

void zelboDatabase::close() {
    if (!connection_) return;
    if (holdsExclusive()) {
        if (inTransaction_) rollback();
        releaseLock();
    }
    finalizeIdleStatements();
    // Statements still alive finalize themselves; close_v2 waits for them.
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    if (lockFile_ >= 0) ::close(lockFile_);
    lockFile_ = -1;
}

bool zelboDatabase::touchFile() const {
    if (!connection_) return false;
    return utimensat(AT_FDCWD, filePath().c_str(), nullptr, 0) == 0;
}

bool zelboDatabase::holdsExclusive() const { return owner_.load() == std::this_thread::get_id(); }

bool zelboDatabase::writesBlocked() const { return holdsExclusive() && (rolledBack_ || readOnly_); }

void zelboDatabase::beginExclusive() { begin(false); }

void zelboDatabase::beginExclusiveRead() { begin(true); }

void zelboDatabase::begin(bool readOnly) {
    if (holdsExclusive()) return;
    if (!connection_) throw dbException("database is not open");
    lock_.lock();
    owner_ = std::this_thread::get_id();
    rolledBack_ = false;
    readOnly_ = readOnly;
    try {
        execute(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    } catch (...) {
        releaseLock();
        throw;
    }
    inTransaction_ = true;
}

void zelboDatabase::commit() {
    if (!holdsExclusive()) return;
    if (inTransaction_) {
        const int rc = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            std::string text = sqlite3_errmsg(connection_);
            sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
            inTransaction_ = false;
            releaseLock();
            throw dbException("commit failed: " + text);
        }
        inTransaction_ = false;
    }
    releaseLock();
}

void zelboDatabase::rollback() {
    if (!holdsExclusive()) return;
    if (!inTransaction_) {
        releaseLock();  // the second rollback of a request
        return;
    }
    inTransaction_ = false;
    rolledBack_ = true;
    if (sqlite3_get_autocommit(connection_) == 0)
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void zelboDatabase::releaseLock() {
    rolledBack_ = false;
    readOnly_ = false;
    owner_ = std::thread::id{};
    lock_.unlock();
}

std::int32_t zelboDatabase::newOid() {
    SqlStatement next(*this, "UPDATE OidCounter SET next = next + 1 RETURNING next - 1");
    if (!next.step()) throw dbException("object identity counter is missing");
    const std::int64_t oid = next.columnInt64(0);
    next.reset();
    if (oid <= 0 || oid > INT32_MAX) throw dbException("object identities exhausted");
    return static_cast<std::int32_t>(oid);
}

sqlite3_stmt *zelboDatabase::takePrepared(std::string_view sql) {
    std::lock_guard guard(cacheGuard_);
    const auto found = idleStatements_.find(std::string(sql));
    if (found == idleStatements_.end()) return nullptr;
    sqlite3_stmt *statement = found->second;
    idleStatements_.erase(found);
    return statement;
}

void zelboDatabase::keepPrepared(sqlite3_stmt *statement) {
    if (!statement) return;
    // Most requests use a few dozen distinct statements; search texts of
    // the lists vary, so the cache is bounded.
    constexpr std::size_t cacheLimit = 256;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    {
        std::lock_guard guard(cacheGuard_);
        if (connection_ && sqlite3_db_handle(statement) == connection_ && idleStatements_.size() < cacheLimit) {
            idleStatements_.emplace(sqlite3_sql(statement), statement);
            return;
        }
    }
    sqlite3_finalize(statement);
}

void zelboDatabase::finalizeIdleStatements() {
    std::lock_guard guard(cacheGuard_);
    for (auto &[sql, statement] : idleStatements_) sqlite3_finalize(statement);
    idleStatements_.clear();
}

void zelboDatabase::execute(std::string_view sql) {
    SqlStatement statement(*this, sql);
    statement.run();
}

zelboDatabase::StepGuard::StepGuard(zelboDatabase &db) : db_(db) {
    if (!db_.holdsExclusive()) {
        db_.lock_.lock();
        locked_ = true;
    }
}

zelboDatabase::StepGuard::~StepGuard() {
    if (locked_) db_.lock_.unlock();
}
