#include "common/db/zelbo_database.h"

#include "common/db/big5_collation.h"
#include "common/db/checkpointer.h"
#include "common/db/db_exception.h"
#include "common/db/log_sync.h"
#include "common/db/log_write_vfs.h"
#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"

#include <algorithm>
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
constexpr const char *diskFailedText = "the disk failed: the database has stopped until it is opened again";

}  // namespace

// A read connection, lent to one thread for the length of its read
// transaction, with the prepared statements of that connection.
struct zelboDatabase::Reader {
    ~Reader() {
        for (auto &[sql, statement] : idleStatements) sqlite3_finalize(statement);
        for (sqlite3_stmt *statement : {begin, snapshot, end}) sqlite3_finalize(statement);
        sqlite3_close_v2(connection);
    }
    // Steps `statement`, prepared from `sql` the first time (a read starts
    // and ends thousands of times a second: no parse each time); the
    // step's result code.
    int step(sqlite3_stmt *&statement, const char *sql) {
        if (!statement &&
            sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            return SQLITE_ERROR;
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc;
    }
    // True while a statement of this connection is out with its user (a
    // statement that outlives its read transaction).
    bool lendsStatements() const {
        std::size_t statements = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s))
            ++statements;
        return statements > idleStatements.size() + (begin != nullptr) + (snapshot != nullptr) + (end != nullptr);
    }
    sqlite3 *connection = nullptr;
    StatementCache idleStatements;
    sqlite3_stmt *begin = nullptr;
    sqlite3_stmt *snapshot = nullptr;  // reads the file header: takes the transaction's snapshot
    sqlite3_stmt *end = nullptr;
    // SQLite's data version of the connection: changes whenever a read
    // transaction finds the database changed since the last one.
    unsigned dataVersion() const {
        unsigned version = 0;
        sqlite3_file_control(connection, "main", SQLITE_FCNTL_DATA_VERSION, &version);
        return version;
    }
    // Numbers of the data as it was at `numbersVersion`.
    std::unordered_map<std::string, std::int64_t> &numbersNow() {
        const unsigned version = dataVersion();
        if (version != numbersVersion || numbers.size() >= numberLimit) {
            numbers.clear();
            numbersVersion = version;
        }
        return numbers;
    }
    static constexpr std::size_t numberLimit = 256;
    std::unordered_map<std::string, std::int64_t> numbers;
    unsigned numbersVersion = 0;
    std::uint64_t generation = 0;
    std::uint64_t seen = 0;  // the last commit its snapshot may hold
    bool open = false;       // inside its read transaction
};

// The transaction that changes arriving together share, and its outcome.
struct zelboDatabase::Batch {
    int members = 0;
    std::uint64_t commit = 0;  // its number once committed
    bool failed = false;
};

// How the lock holder's change ended: the batch it joined (none after a
// rollback of the batch's first change), whether it wrote, and why its
// commit failed.
struct zelboDatabase::ChangeEnd {
    std::shared_ptr<Batch> batch;
    bool wrote = false;
    std::string failure;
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
                        logWriteVfsName()) != SQLITE_OK) {
        std::string text = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        return fail(OpenFailure::cannotOpen, path + ": " + text);
    }
    // A failure before this open is not this open's: SQLite recovers the
    // log from what reached the disk.
    logPath_ = sqlite3_filename_wal(sqlite3_db_filename(connection_, "main"));
    forgetLogFailure(logPath_);
    diskFailureNoticed_ = false;
    try {
        configureConnection();
        beginExclusive();
        ensureTable(*this, "OidCounter", false, {{"next", "INTEGER NOT NULL"}});
        SqlStatement seed(*this, "INSERT INTO OidCounter(next) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM OidCounter)");
        seed.run();
        runSchemaInstallers(*this);
        commit();
        startLogSync();
    } catch (const std::exception &e) {
        if (holdsExclusive()) {
            rollback();
            commit();
        }
        stopLogSync();
        return fail(OpenFailure::cannotOpen, path + ": " + e.what());
    }
    return true;
}

void zelboDatabase::configureConnection() {
    {
        std::lock_guard guard(durableGuard_);
        committing_ = committed_ = durable_ = 0;
        syncing_ = syncFailed_ = false;
    }
    logFrames_ = 0;
    execute("PRAGMA journal_mode=WAL");
    // Until startLogSync() every commit syncs the log itself.
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA foreign_keys=OFF");
    // Every change runs in a savepoint (see commit()): its undo pages stay in
    // memory instead of spilling into a temporary file.
    execute("PRAGMA temp_store=MEMORY");
    // The pages every posting reads (products, their branch rows, indexes)
    // stay in the writer's cache instead of being read again from the file.
    execute("PRAGMA cache_size=-65536");
    sqlite3_busy_timeout(connection_, 5000);
    registerBig5Collation(connection_);
}

void zelboDatabase::close() {
    if (!connection_) return;
    if (holdsExclusive()) {
        if (inTransaction_) rollback();
        awaitBatch(endChange());
    }
    {
        std::lock_guard guard(writerGuard_);
        writer_.reset();  // after the changes still queued
    }
    stopLogSync();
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
    // The transaction statements of every change, prepared once: preparing
    // them anew cost more than running them.
    sqlite3_stmt *statement = takePrepared(sql);
    if (!statement && sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                          SQLITE_OK)
        return false;
    const int rc = sqlite3_step(statement);
    keepPrepared(statement);
    return rc == SQLITE_DONE;
}

std::string zelboDatabase::errorText() { return sqlite3_errmsg(connection_); }

// ---- Changes: the write lock and the shared flush ------------------------
//
// Group commit. The changes arriving together share one transaction, each
// after the first in a savepoint of its own; the one leaving it commits it
// when no other thread waits for the lock, when the batch is full, or when
// no sync is under way and the batch outnumbers the changes still waiting
// (so that its sync runs while they make the next batch). The commit only
// writes the log (synchronous=NORMAL), its frames gathered into one write
// (see log_write_vfs.h); the sync comes after the lock is released, on one
// of the waiting threads, and covers every commit made before it began. So
// the next batch's statements run while the previous batch's log is synced,
// and the changes of one batch, and often of several, share one sync. Every
// member of a batch answers only once a sync has covered it; a read answers
// only once a sync has covered every commit its snapshot may hold
// (beginRead() takes the snapshot at once and notes the last commit begun
// by then). Should a write, sync, truncation or growth of the database's
// files fail, the database stops whole until the next open (see
// log_write_vfs.h): nothing more is taken to be on disk, every change whose
// sync had not covered it and every read that saw such a change fails, no
// change begins or commits, and no read begins. A refused change rolls back to its
// own savepoint and leaves the others of its batch alone (the first rolls
// the transaction back); should the shared transaction itself fail, every
// member fails and none answers. The writer never checkpoints (see
// Checkpointer). With one session an order still waits for its own sync;
// bench/run prints the frames and syncs per order (see the README's
// figures).
//
// Requests' changes come through runChange(): while other changes are under
// way they are handed to one writing thread (WriterThread), which runs them
// one after another and leaves the wait for the disk to the threads that
// handed them over. Run on whichever thread holds the lock, each change
// would meet SQLite's pages in another processor's caches and cost half as
// much again as on one thread. A change that is alone runs where it came
// from: there the hand-over would only add two wake-ups to its answer.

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
    if (noticeDiskFailure()) {
        if (batch_) failBatch();  // changes that joined it answer as failed
        releaseLock();
        throw dbException(diskFailedText);
    }
    if (!batch_) {
        if (!run("BEGIN IMMEDIATE")) {
            const std::string text = errorText();
            releaseLock();
            throw dbException("cannot begin a change: " + text);
        }
        batch_ = std::make_shared<Batch>();
    }
    // The first change of a batch is undone with the whole transaction; a
    // later one needs a savepoint to leave the earlier ones alone. (Each
    // page a savepoint covers is copied before its first change.)
    savepoint_ = batch_->members > 0;
    if (savepoint_ && !run("SAVEPOINT request")) {
        const std::string text = errorText();
        failBatch();
        releaseLock();
        throw dbException("cannot begin a change: " + text);
    }
    ++batch_->members;
    joined_ = batch_;
    inTransaction_ = true;
    observer_.tell([](DatabaseObserver &observer) { observer.changeBegun(); });
}

void zelboDatabase::commit() {
    if (currentReader()) {
        if (const std::uint64_t seen = endRead()) syncThrough(seen);
        return;
    }
    if (holdsExclusive()) awaitBatch(endChange());
}

zelboDatabase::ChangeEnd zelboDatabase::endChange() {
    ChangeEnd end;
    if (!inTransaction_) {  // after a rollback
        end.batch = leaveLock();
        return end;
    }
    inTransaction_ = false;
    if (savepoint_ && !run("RELEASE request")) {
        end.failure = "commit failed: " + errorText();
        undoChange();
        end.batch = leaveLock();
        return end;
    }
    end.batch = leaveLock();
    end.wrote = true;
    return end;
}

void zelboDatabase::runChange(const std::function<void()> &change) {
    // Inside this thread's own change (or read) the change is part of it,
    // as beginExclusive() would have it.
    if (holdsExclusive() || currentReader()) return change();
    std::exception_ptr thrown;
    ChangeEnd end;
    const auto runAndEnd = [&] {
        try {
            change();
        } catch (...) {
            thrown = std::current_exception();
        }
        try {
            if (!holdsExclusive()) {
                // No change began; a batch left open for it is ended as at
                // the end of a change.
                lockForWriting();
                owner_ = std::this_thread::get_id();
            }
            if (thrown && inTransaction_) rollback();
            end = endChange();
        } catch (...) {
            if (!thrown) thrown = std::current_exception();
        }
    };
    // A change that is the only one under way (queued, running or waiting
    // for the disk) runs here: handing it over would only add two wake-ups.
    struct UnderWay {
        std::atomic<int> &count;
        int others;
        explicit UnderWay(std::atomic<int> &count) : count(count), others(count++) {}
        ~UnderWay() { --count; }
    } underWay(changesUnderWay_);
    if (underWay.others == 0 && owner_.load() == std::thread::id{}) {
        runAndEnd();
    } else {
        std::shared_ptr<WriterThread> writer;
        {
            std::lock_guard guard(writerGuard_);
            if (!writer_) writer_ = std::make_shared<WriterThread>();
            writer = writer_;
        }
        ++queuedChanges_;
        writer->run([&] {
            --queuedChanges_;
            runAndEnd();
        });
    }
    try {
        awaitBatch(end);
    } catch (const dbException &) {
        if (!thrown) throw;
    }
    if (thrown) std::rethrow_exception(thrown);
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
        awaitBatch(endChange());  // the second rollback of a request
        return;
    }
    inTransaction_ = false;
    rolledBack_ = true;
    undoChange();
}

void zelboDatabase::undoChange() {
    // Only this change goes; the earlier changes of its batch stay. The
    // first change of a batch has none before it: the transaction goes.
    // After some errors SQLite has already rolled the whole of it back.
    if (!batch_) return;
    if (!savepoint_ || sqlite3_get_autocommit(connection_) != 0 || !run("ROLLBACK TO request") ||
        !run("RELEASE request"))
        failBatch();
}

std::shared_ptr<zelboDatabase::Batch> zelboDatabase::leaveLock() {
    std::shared_ptr<Batch> mine = std::move(joined_);
    if (batch_ && shouldCommitBatch()) finishBatch();
    releaseLock();
    return mine;
}

void zelboDatabase::awaitBatch(const ChangeEnd &end) {
    const auto finish = [&] {
        if (!end.failure.empty()) throw dbException(end.failure);
    };
    if (!end.batch) return finish();
    std::uint64_t number;
    {
        std::unique_lock guard(durableGuard_);
        durableChanged_.wait(guard, [&] { return end.batch->commit != 0 || end.batch->failed; });
        if (end.batch->failed) {
            if (end.wrote) throw dbException("the change could not be written to disk");
            return finish();
        }
        number = end.batch->commit;
    }
    try {
        syncThrough(number);
    } catch (const dbException &) {
        if (end.wrote) throw;
    }
    finish();
}

bool zelboDatabase::shouldCommitBatch() const {
    const int waiting = waitingWriters_.load() + queuedChanges_.load();
    if (waiting == 0 || batch_->members >= maxBatchMembers) return true;
    // While the disk is idle, a batch that outnumbers the changes still
    // waiting goes now: its sync then runs while they make the next batch.
    std::lock_guard guard(durableGuard_);
    return !syncing_ && batch_->members > waiting;
}

std::uint64_t zelboDatabase::markCommitted() {
    // Numbered before SQLite publishes it to readers: a snapshot that holds
    // it was taken after this.
    return ++committing_;
}

void zelboDatabase::finishBatch() {
    std::shared_ptr<Batch> batch = std::move(batch_);
    const std::uint64_t number = markCommitted();
    // Writes the log; the sync comes after the lock. A failure of the log
    // found meanwhile (another batch's sync) stops this one too.
    bool committed = !noticeDiskFailure() && run("COMMIT");
    if (!committed) {
        if (sqlite3_get_autocommit(connection_) == 0) run("ROLLBACK");
        noticeDiskFailure();
    }
    {
        std::lock_guard guard(durableGuard_);
        committed_ = number;  // a failed commit published nothing: its number needs no sync
        if (!logSync_) durable_ = number;
        if (committed) batch->commit = number;
        else batch->failed = true;
    }
    durableChanged_.notify_all();
}

void zelboDatabase::failBatch() {
    std::shared_ptr<Batch> batch = std::move(batch_);
    if (sqlite3_get_autocommit(connection_) == 0) run("ROLLBACK");
    if (!batch) return;
    {
        std::lock_guard guard(durableGuard_);
        batch->failed = true;
    }
    durableChanged_.notify_all();
}

void zelboDatabase::syncThrough(std::uint64_t number) {
    std::unique_lock guard(durableGuard_);
    for (;;) {
        if (durable_ >= number) return;
        if (syncFailed_ || (!logSync_ && committed_ >= number))
            throw dbException("a change could not be written to disk");
        if (!syncing_ && committed_ >= number) {
            syncing_ = true;
            const std::uint64_t target = committed_;
            guard.unlock();
            // A sync the failure overtook covers nothing (see log_write_vfs.h).
            const bool synced = logSync_->sync() && !diskFailed();
            guard.lock();
            syncing_ = false;
            observer_.tell([](DatabaseObserver &observer) { observer.logSynced(); });
            if (synced) durable_ = std::max(durable_, target);
            else syncFailed_ = true;
            durableChanged_.notify_all();
            if (!synced) noticeDiskFailure();
            continue;
        }
        durableChanged_.wait(guard);
    }
}

bool zelboDatabase::diskFailed() const { return !logPath_.empty() && logWriteFailed(logPath_); }

bool zelboDatabase::noticeDiskFailure() {
    if (!diskFailed()) return false;
    if (!diskFailureNoticed_.exchange(true) && diskFailureListener_) diskFailureListener_();
    return true;
}

void zelboDatabase::waitUntilDurable() {
    if (!isOpen()) return;
    // A copy taken after the failure may hold what never reached the log.
    if (noticeDiskFailure()) throw dbException(diskFailedText);
    syncThrough(committing_.load());
}

int zelboDatabase::logGrew(void *database, sqlite3 *, const char *, int frames) {
    auto &db = *static_cast<zelboDatabase *>(database);
    const bool startedOver = frames < db.logFrames_;
    const int appended = startedOver ? frames : frames - db.logFrames_;
    db.observer_.tell([&](DatabaseObserver &observer) { observer.logGrew(appended, startedOver); });
    db.logFrames_ = frames;
    if (db.checkpointer_) db.checkpointer_->logHolds(frames);
    return SQLITE_OK;
}

void zelboDatabase::startLogSync() {
    logSync_ = std::make_unique<LogSync>(connection_);
    execute("PRAGMA synchronous=NORMAL");
    checkpointer_ = std::make_unique<Checkpointer>(
        filePath(), logPath_, checkpointLimits_, [this](const std::function<void()> &work) { runBetweenChanges(work); },
        [this](bool emptied) { observer_.tell([&](DatabaseObserver &observer) { observer.checkpointPassed(emptied); }); });
    sqlite3_wal_hook(connection_, &zelboDatabase::logGrew, this);  // and no automatic checkpoint
}

void zelboDatabase::stopLogSync() {
    if (connection_) sqlite3_wal_hook(connection_, nullptr, nullptr);
    checkpointer_.reset();
    std::unique_lock guard(durableGuard_);
    durableChanged_.wait(guard, [&] { return !syncing_; });
    if (logSync_ && !syncFailed_ && durable_ < committed_) {
        if (logSync_->sync() && !diskFailed()) durable_ = committed_;
        else syncFailed_ = true;
    }
    logSync_.reset();
}

void zelboDatabase::runBetweenChanges(const std::function<void()> &work) {
    lockForWriting();
    if (batch_) finishBatch();
    try {
        work();
    } catch (...) {
        lock_.unlock();
        throw;
    }
    lock_.unlock();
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
    // above it believes. Without SQLite's connection mutex: one thread at a
    // time uses it (its own read, or giveBackLent under readersGuard_).
    if (sqlite3_open_v2(filePath().c_str(), &reader->connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        logWriteVfsName()) != SQLITE_OK)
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
    if (reader->step(reader->begin, "BEGIN") != SQLITE_DONE)
        throw dbException(std::string("cannot begin reading: ") + sqlite3_errmsg(reader->connection));
    if (reader->step(reader->snapshot, "PRAGMA schema_version") != SQLITE_ROW) {
        const std::string text = sqlite3_errmsg(reader->connection);
        sqlite3_exec(reader->connection, "ROLLBACK", nullptr, nullptr, nullptr);
        throw dbException("cannot begin reading: " + text);
    }
    // Checked once the snapshot is taken: a failure is recorded before the
    // shared index can list what did not reach the log, so a snapshot that
    // could hold such frames finds it.
    if (noticeDiskFailure()) {
        sqlite3_exec(reader->connection, "ROLLBACK", nullptr, nullptr, nullptr);
        throw dbException(diskFailedText);
    }
    reader->seen = committing_.load();
    reader->open = true;
    threadReaders().emplace_back(this, reader.release());
}

std::uint64_t zelboDatabase::endRead() {
    auto &readers = threadReaders();
    std::unique_ptr<Reader> reader;
    for (auto it = readers.begin(); it != readers.end(); ++it) {
        if (it->first == this) {
            reader.reset(it->second);
            readers.erase(it);
            break;
        }
    }
    if (!reader) return 0;
    if (reader->open && reader->step(reader->end, "COMMIT") != SQLITE_DONE)
        sqlite3_exec(reader->connection, "ROLLBACK", nullptr, nullptr, nullptr);
    reader->open = false;
    const std::uint64_t seen = reader->seen;
    // A connection whose statement is still out is used by no other thread
    // until that statement comes back (see giveBackLent).
    const bool lends = reader->lendsStatements();
    std::lock_guard guard(readersGuard_);
    if (lends) lendingReaders_.push_back(std::move(reader));
    else if (reader->generation == generation_ && idleReaders_.size() < maxIdleReaders)
        idleReaders_.push_back(std::move(reader));
    return seen;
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

std::optional<std::int64_t> zelboDatabase::recall(const std::string &key) {
    Reader *reader = currentReader();
    if (!reader || !reader->open) return std::nullopt;
    auto &numbers = reader->numbersNow();
    const auto found = numbers.find(key);
    if (found == numbers.end()) return std::nullopt;
    return found->second;
}

void zelboDatabase::remember(const std::string &key, std::int64_t value) {
    Reader *reader = currentReader();
    if (!reader || !reader->open) return;
    reader->numbersNow()[key] = value;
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
        const auto found = cache.find(sql);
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
    sqlite3 *owner = sqlite3_db_handle(statement);
    Reader *reader = currentReader();
    if (owner != connection_ && !(reader && reader->connection == owner)) {
        giveBackLent(owner, statement);
        return;
    }
    // Most requests use a few dozen distinct statements; search texts of
    // the lists vary, so the caches are bounded.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (reader && reader->connection == owner) {
        if (reader->idleStatements.size() < statementCacheLimit) {
            reader->idleStatements.emplace(std::string_view(sqlite3_sql(statement)), statement);
            return;
        }
    } else {
        std::lock_guard guard(cacheGuard_);
        if (connection_ && owner == connection_ && idleStatements_.size() < statementCacheLimit) {
            idleStatements_.emplace(std::string_view(sqlite3_sql(statement)), statement);
            return;
        }
    }
    sqlite3_finalize(statement);
}

// A read connection's statement that outlived its read: the connection was
// set aside, used by no thread, until its last such statement comes back.
void zelboDatabase::giveBackLent(sqlite3 *owner, sqlite3_stmt *statement) {
    std::unique_ptr<Reader> done;
    std::lock_guard guard(readersGuard_);
    sqlite3_finalize(statement);
    const auto lender = std::find_if(lendingReaders_.begin(), lendingReaders_.end(),
                                     [&](const std::unique_ptr<Reader> &reader) { return reader->connection == owner; });
    if (lender != lendingReaders_.end() && !(*lender)->lendsStatements()) {
        done = std::move(*lender);
        lendingReaders_.erase(lender);
    }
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
    if (!sqlite3_stmt_readonly(statement)) commit_ = db_.markCommitted();
}

void zelboDatabase::StepGuard::finish() {
    if (!locked_) return;
    locked_ = false;
    if (commit_) {
        std::lock_guard guard(db_.durableGuard_);
        db_.committed_ = commit_;
        if (!db_.logSync_) db_.durable_ = commit_;
    }
    db_.durableChanged_.notify_all();
    db_.lock_.unlock();
    // A statement that committed on its own answers once it is on disk.
    if (commit_ && sqlite3_get_autocommit(db_.connection_) != 0) db_.syncThrough(commit_);
}

zelboDatabase::StepGuard::~StepGuard() {
    if (!locked_) return;
    try {
        finish();
    } catch (const dbException &) {
        // Only reached when the step itself threw; that error stands.
    }
}
