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

// SQLite's memory statistics take one process-wide mutex on every
// allocation, which readers on several threads would queue for. Nothing
// here reads the statistics. Set before SQLite starts (static start-up).
[[maybe_unused]] const bool memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

}  // namespace

namespace {

constexpr int maxBatchMembers = 64;  // bounds how long the first change of a batch waits
constexpr std::size_t maxIdleReaders = 16;
constexpr std::size_t statementCacheLimit = 256;

}  // namespace

// A read connection, lent to one thread for the length of its read
// transaction, with the prepared statements of that connection.
struct zelboDatabase::Reader {
    ~Reader() {
        for (auto &[sql, statement] : idleStatements) sqlite3_finalize(statement);
        sqlite3_close_v2(connection);
    }
    sqlite3 *connection = nullptr;
    StatementCache idleStatements;
    std::uint64_t generation = 0;
    bool open = false;  // inside its read transaction
};

// The transaction that changes arriving together share, and its outcome.
struct zelboDatabase::Batch {
    int members = 0;
    bool done = false;
    bool durable = false;
};

zelboDatabase::zelboDatabase() = default;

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
    // Every change runs in a savepoint (see commit()): its undo pages stay in
    // memory instead of spilling into a temporary file.
    execute("PRAGMA temp_store=MEMORY");
    sqlite3_busy_timeout(connection_, 5000);
    registerBig5Collation(connection_);
}

void zelboDatabase::close() {
    if (!connection_) return;
    if (holdsExclusive()) {
        if (inTransaction_) rollback();
        leave(false);
    }
    closeReaders();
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

bool zelboDatabase::reads() const { return currentReader() != nullptr; }

bool zelboDatabase::writesBlocked() const { return currentReader() || (holdsExclusive() && rolledBack_); }

sqlite3 *zelboDatabase::handle() {
    if (Reader *reader = currentReader()) return reader->connection;
    return connection_;
}

bool zelboDatabase::run(const char *sql) {
    return sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string zelboDatabase::errorText() { return sqlite3_errmsg(connection_); }

// ---- Changes: the write lock and the shared flush ------------------------
//
// Group commit. Every change runs in a savepoint of one transaction that
// the changes arriving together share; the last of them to hold the lock
// (the one that finds no other thread waiting for it, or the one that fills
// the batch) commits it, and synchronous=FULL makes that one COMMIT one sync
// of the write-ahead log for all of them. Every member of the batch answers
// only after that commit, so nothing is answered before it is on disk, and
// read connections never see a change before it is on disk either (SQLite
// publishes WAL frames to readers after syncing them). A refused change
// rolls back to its own savepoint and leaves the others of its batch alone;
// should the shared transaction itself fail, every member fails and none
// answers. Measured with bench/run on 8 cores: purchase orders with 6
// sessions come 2.8 to 4.5 times as fast as with one (a flush costs 4 to 8
// ms there, the work of an order well under one). Committing without a sync
// (synchronous=NORMAL) and syncing the log once for several commits would
// share flushes as well, but let readers see changes before they are on
// disk.

void zelboDatabase::lockForWriting() {
    ++waitingWriters_;
    lock_.lock();
    --waitingWriters_;
}

void zelboDatabase::releaseLock() {
    rolledBack_ = false;
    owner_ = std::thread::id{};
    lock_.unlock();
}

void zelboDatabase::beginExclusive() {
    if (holdsExclusive()) return;
    if (currentReader()) throw dbException("a request that only reads cannot start a change");
    if (!connection_) throw dbException("database is not open");
    lockForWriting();
    owner_ = std::this_thread::get_id();
    rolledBack_ = false;
    if (!batch_) {
        if (!run("BEGIN IMMEDIATE")) {
            const std::string text = errorText();
            releaseLock();
            throw dbException("cannot begin a change: " + text);
        }
        batch_ = std::make_shared<Batch>();
    }
    if (!run("SAVEPOINT request")) {
        const std::string text = errorText();
        failBatch();
        releaseLock();
        throw dbException("cannot begin a change: " + text);
    }
    ++batch_->members;
    joined_ = batch_;
    inTransaction_ = true;
    ++changesBegun_;
}

void zelboDatabase::commit() {
    if (currentReader()) {
        endRead();
        return;
    }
    if (!holdsExclusive()) return;
    if (!inTransaction_) {
        leave(false);  // after a rollback
        return;
    }
    inTransaction_ = false;
    if (!run("RELEASE request")) {
        const std::string text = errorText();
        undoChange();
        leave(false);
        throw dbException("commit failed: " + text);
    }
    leave(true);
}

void zelboDatabase::rollback() {
    if (Reader *reader = currentReader()) {
        if (!reader->open) {
            endRead();  // the second rollback
            return;
        }
        sqlite3_exec(reader->connection, "ROLLBACK", nullptr, nullptr, nullptr);
        reader->open = false;
        return;
    }
    if (!holdsExclusive()) return;
    if (!inTransaction_) {
        leave(false);  // the second rollback of a request
        return;
    }
    inTransaction_ = false;
    rolledBack_ = true;
    undoChange();
}

void zelboDatabase::undoChange() {
    // Only this change goes; the earlier changes of its batch stay. After
    // some errors SQLite has already rolled the whole transaction back.
    if (!batch_) return;
    if (sqlite3_get_autocommit(connection_) != 0 || !run("ROLLBACK TO request") || !run("RELEASE request"))
        failBatch();
}

void zelboDatabase::leave(bool wrote) {
    std::shared_ptr<Batch> mine = std::move(joined_);
    if (batch_ && (waitingWriters_.load() == 0 || batch_->members >= maxBatchMembers)) finishBatch();
    releaseLock();
    if (!mine) return;
    std::unique_lock guard(batchGuard_);
    batchDone_.wait(guard, [&] { return mine->done; });
    if (wrote && !mine->durable) throw dbException("the change could not be written to disk");
}

void zelboDatabase::finishBatch() {
    std::shared_ptr<Batch> batch = std::move(batch_);
    const bool durable = run("COMMIT");  // one sync for every change of the batch
    if (!durable && sqlite3_get_autocommit(connection_) == 0) run("ROLLBACK");
    {
        std::lock_guard guard(batchGuard_);
        batch->done = true;
        batch->durable = durable;
    }
    batchDone_.notify_all();
}

void zelboDatabase::failBatch() {
    std::shared_ptr<Batch> batch = std::move(batch_);
    if (sqlite3_get_autocommit(connection_) == 0) run("ROLLBACK");
    if (!batch) return;
    {
        std::lock_guard guard(batchGuard_);
        batch->done = true;
        batch->durable = false;
    }
    batchDone_.notify_all();
}

// ---- Reads: a read connection per reading thread -------------------------

std::vector<std::pair<const zelboDatabase *, zelboDatabase::Reader *>> &zelboDatabase::threadReaders() {
    thread_local std::vector<std::pair<const zelboDatabase *, Reader *>> readers;
    return readers;
}

zelboDatabase::Reader *zelboDatabase::currentReader() const {
    for (const auto &[database, reader] : threadReaders())
        if (database == this) return reader;
    return nullptr;
}

std::unique_ptr<zelboDatabase::Reader> zelboDatabase::takeReader() {
    std::uint64_t generation;
    {
        std::lock_guard guard(readersGuard_);
        if (!idleReaders_.empty()) {
            std::unique_ptr<Reader> reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
        generation = generation_;
    }
    auto reader = std::make_unique<Reader>();
    reader->generation = generation;
    // Read-only: a writing statement on it fails loudly, whatever the code
    // above it believes.
    if (sqlite3_open_v2(filePath().c_str(), &reader->connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK)
        throw dbException("cannot open a read connection: " +
                          std::string(reader->connection ? sqlite3_errmsg(reader->connection) : "out of memory"));
    sqlite3_busy_timeout(reader->connection, 5000);
    registerBig5Collation(reader->connection);
    return reader;
}

void zelboDatabase::beginRead() {
    if (holdsExclusive() || currentReader()) return;
    if (!connection_) throw dbException("database is not open");
    std::unique_ptr<Reader> reader = takeReader();
    if (sqlite3_exec(reader->connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw dbException(std::string("cannot begin reading: ") + sqlite3_errmsg(reader->connection));
    reader->open = true;
    threadReaders().emplace_back(this, reader.release());
}

void zelboDatabase::endRead() {
    auto &readers = threadReaders();
    std::unique_ptr<Reader> reader;
    for (auto it = readers.begin(); it != readers.end(); ++it) {
        if (it->first == this) {
            reader.reset(it->second);
            readers.erase(it);
            break;
        }
    }
    if (!reader) return;
    if (reader->open && sqlite3_exec(reader->connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(reader->connection, "ROLLBACK", nullptr, nullptr, nullptr);
    reader->open = false;
    std::lock_guard guard(readersGuard_);
    if (reader->generation == generation_ && idleReaders_.size() < maxIdleReaders)
        idleReaders_.push_back(std::move(reader));
}

void zelboDatabase::closeReaders() {
    endRead();
    std::vector<std::unique_ptr<Reader>> closing;
    {
        std::lock_guard guard(readersGuard_);
        closing.swap(idleReaders_);
        ++generation_;
    }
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
    const auto take = [&](StatementCache &cache) -> sqlite3_stmt * {
        const auto found = cache.find(std::string(sql));
        if (found == cache.end()) return nullptr;
        sqlite3_stmt *statement = found->second;
        cache.erase(found);
        return statement;
    };
    if (Reader *reader = currentReader()) return take(reader->idleStatements);
    std::lock_guard guard(cacheGuard_);
    return take(idleStatements_);
}

void zelboDatabase::keepPrepared(sqlite3_stmt *statement) {
    if (!statement) return;
    // Most requests use a few dozen distinct statements; search texts of
    // the lists vary, so the caches are bounded.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3 *owner = sqlite3_db_handle(statement);
    if (Reader *reader = currentReader(); reader && reader->connection == owner) {
        if (reader->idleStatements.size() < statementCacheLimit) {
            reader->idleStatements.emplace(sqlite3_sql(statement), statement);
            return;
        }
    } else {
        std::lock_guard guard(cacheGuard_);
        if (connection_ && owner == connection_ && idleStatements_.size() < statementCacheLimit) {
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

zelboDatabase::StepGuard::StepGuard(zelboDatabase &db, sqlite3_stmt *statement) : db_(db) {
    if (sqlite3_db_handle(statement) != db_.connection_ || db_.holdsExclusive()) return;
    db_.lockForWriting();
    locked_ = true;
    // A statement outside every transaction must not land in an open batch.
    if (db_.batch_) db_.finishBatch();
}

zelboDatabase::StepGuard::~StepGuard() {
    if (locked_) db_.lock_.unlock();
}
