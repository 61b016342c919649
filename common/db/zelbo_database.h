#pragma once
// The server's database: one SQLite file "<name>.qdb" in the working folder.
// Changes run one after another on the one write connection, behind the
// write lock (those of requests on one writing thread while they meet, see
// runChange); requests that only read run beside them, each on a read
// connection of its own (a WAL snapshot of what was committed). The log is
// synced after the lock is released and copied back into the file by a
// checkpointer of its own (see commit() in the source).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/db/checkpointer.h"
#include "common/db/database_observer.h"
#include "common/db/writer_thread.h"

struct sqlite3;
struct sqlite3_stmt;
class LogSync;

class zelboDatabase {
public:
    enum class OpenFailure {
        none,
        inUse,           // another program or object holds "<name>.qdb.lock"
        notLocalFolder,  // network or optical file system: no safe locking there
        cannotOpen,      // the file could not be created, opened or upgraded
    };

    zelboDatabase();
    ~zelboDatabase();
    zelboDatabase(const zelboDatabase &) = delete;
    zelboDatabase &operator=(const zelboDatabase &) = delete;

    // Opens (creating when needed) "<name>.qdb" in the current folder and
    // creates or upgrades every registered table. False with openFailure()
    // and openErrorText() telling why; the server window shows
    // "資料庫不能同時開啟." for OpenFailure::inUse.
    bool open(const std::string &name);
    // How often the checkpointer runs and where it empties the log; applies
    // from the next open (tests use small ones).
    void setCheckpointLimits(const CheckpointLimits &limits) { checkpointLimits_ = limits; }
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    OpenFailure openFailure() const { return openFailure_; }
    const std::string &openErrorText() const { return openErrorText_; }

    // The absolute folder the database was opened in (empty until open) and
    // the name given to open.
    const std::string &folder() const { return folder_; }
    const std::string &name() const { return name_; }
    // "<folder>/<name>.qdb".
    std::string filePath() const;
    // Sets the file's last-write time to now; false when that fails.
    bool touchFile() const;

    // Waits for the write lock, then starts this thread's change. Does
    // nothing on the thread that already holds the lock; throws on a thread
    // inside a read transaction (a request that reads never starts writing).
    void beginExclusive();
    // A read transaction on a read connection of this thread's own, opened
    // read-only: no lock, no wait for the writer, and it sees only what was
    // committed. Every writing statement throws until commit() or rollback()
    // ends it. Does nothing when this thread is already inside a transaction
    // of this database.
    void beginRead();
    // Ends this thread's transaction. A change returns only once it is on
    // disk; changes of several threads that arrive together share one flush
    // (see commit() in the source). A read returns only once every change
    // it saw is on disk, so that nothing is answered that a power cut could
    // still take back. Harmless without a transaction; after a rollback it
    // only releases the lock. Throws dbException when the change (or a
    // change the read saw) could not be made durable.
    void commit();
    // Runs `change` on the database's one writing thread: it begins its
    // change with beginExclusive() and may roll it back, and the change is
    // committed there as commit() would once `change` returns (rolled back
    // when it throws). The wait for the disk is the caller's: returns once
    // the change is on disk, throwing as commit() does, or with what
    // `change` threw. `change` must not wait for anything but the lock.
    // Inside a change or read of the calling thread, `change` runs there,
    // as a part of it.
    void runChange(const std::function<void()> &change);
    // Rolls back this thread's change. The lock stays held, and every
    // writing statement throws, until commit() or a second rollback()
    // releases it; so nothing after a rollback in a request can write. To
    // record something after a rollback (the failure record of a request),
    // commit() first, then begin again. In a read transaction: the same,
    // without a lock.
    void rollback();
    // True when the calling thread holds the write lock.
    bool holdsExclusive() const;
    // True when the calling thread is inside a read transaction.
    bool reads() const;
    // True when this thread rolled back and has not yet released the lock,
    // or is inside a read transaction.
    bool writesBlocked() const;
    // Changes waiting for the write lock or for the writing thread now: the
    // count a batch asks before it commits (it waits for these while the
    // disk is busy); tests see by it that writers wait.
    int writersWaiting() const { return waitingWriters_.load() + queuedChanges_.load(); }
    // True once a write, sync, truncation or growth of the database's files
    // failed since open: the database has stopped whole (fail-stop). No
    // change commits any more, no read begins, nothing is written to, cut
    // from or synced in the log or the database file; changes and reads
    // throw dbException, and so does every change under way whose sync had
    // not finished. Opening the database again (after a restart, the disk
    // mended) recovers every change that was answered; one under way at the
    // failure may be there or not.
    bool diskFailed() const;
    // Called once per open, on whichever thread first meets the failure
    // (possibly holding the write lock: it must not wait for the database).
    void setDiskFailureListener(std::function<void()> listener) { diskFailureListener_ = std::move(listener); }
    // Returns once every change committed so far is on disk; throws
    // dbException when one could not be made durable. For copies of the
    // database made on connections of their own (the backup's snapshot).
    void waitUntilDurable();
    // Sets what watches this database (nullptr: nothing); returns once no
    // call to the previous observer is in progress.
    void setObserver(DatabaseObserver *observer) { observer_.set(observer); }

    // The next object identity: one counter for every table, starting at 1,
    // never handed out twice (0 means "no reference").
    std::int32_t newOid();

    // Runs fixed SQL of the program (no values); throws dbException.
    void execute(std::string_view sql);

    // A number found in the data (how many records a list matches, which
    // record stands at a place in it), remembered on this thread's read
    // connection for as long as nothing in the database has changed since.
    // Empty outside a read transaction, or when nothing is remembered under
    // `key`.
    std::optional<std::int64_t> recall(const std::string &key);
    // Remembers `value` under `key` for this read's data; ignored outside a
    // read transaction.
    void remember(const std::string &key, std::int64_t value);

    // The connection of this thread: its read connection inside a read
    // transaction, the write connection otherwise.
    sqlite3 *handle();

    // Prepared statements are kept for reuse: preparing costs more than
    // running the small statements of a request. An idle statement of the
    // SQL text on this thread's connection, reset and without bindings, or
    // null when there is none.
    sqlite3_stmt *takePrepared(std::string_view sql);
    // Gives a statement back once its user is done; it is reset, and
    // finalized instead when the cache is full or the statement belongs to a
    // connection this thread no longer uses.
    void keepPrepared(sqlite3_stmt *statement);

    // Statements on the write connection serialise with the write lock: a
    // thread without the lock takes it for the length of one step. A
    // writing statement that commits on its own is on disk when finish()
    // returns (which throws dbException when it could not be made so).
    class StepGuard {
    public:
        StepGuard(zelboDatabase &db, sqlite3_stmt *statement);
        void finish();
        ~StepGuard();
        StepGuard(const StepGuard &) = delete;
        StepGuard &operator=(const StepGuard &) = delete;

    private:
        zelboDatabase &db_;
        std::uint64_t commit_ = 0;
        bool locked_ = false;
    };

private:
    struct Reader;
    struct Batch;
    // Keyed by each statement's own text, which lives as long as it does.
    using StatementCache = std::unordered_multimap<std::string_view, sqlite3_stmt *>;

    bool fail(OpenFailure failure, std::string text);
    void configureConnection();
    bool run(const char *sql);
    std::string errorText();
    void lockForWriting();
    void releaseLock();
    struct ChangeEnd;
    ChangeEnd endChange();
    std::shared_ptr<Batch> leaveLock();
    void awaitBatch(const ChangeEnd &end);
    void undoChange();
    void finishBatch();
    void failBatch();
    void startLogSync();
    void stopLogSync();
    void runBetweenChanges(const std::function<void()> &work);
    bool shouldCommitBatch() const;
    std::uint64_t markCommitted();
    void syncThrough(std::uint64_t commit);
    bool noticeDiskFailure();
    static int logGrew(void *database, sqlite3 *, const char *, int frames);
    Reader *currentReader() const;
    static std::vector<std::pair<const zelboDatabase *, Reader *>> &threadReaders();
    std::unique_ptr<Reader> takeReader();
    std::uint64_t endRead();
    void giveBackLent(sqlite3 *owner, sqlite3_stmt *statement);
    void closeReaders();

    sqlite3 *connection_ = nullptr;
    int lockFile_ = -1;
    std::string folder_;
    std::string name_;
    std::string logPath_;
    std::function<void()> diskFailureListener_;
    std::atomic<bool> diskFailureNoticed_{false};
    OpenFailure openFailure_ = OpenFailure::none;
    std::string openErrorText_;

    void finalizeIdleStatements();

    std::mutex cacheGuard_;
    StatementCache idleStatements_;

    std::mutex writerGuard_;
    std::shared_ptr<WriterThread> writer_;  // started by the first runChange()
    std::atomic<int> queuedChanges_{0};
    std::atomic<int> changesUnderWay_{0};  // in runChange()

    std::mutex lock_;
    std::atomic<std::thread::id> owner_{};
    std::atomic<int> waitingWriters_{0};
    bool inTransaction_ = false;
    bool savepoint_ = false;  // the change runs in a savepoint of its batch
    bool rolledBack_ = false;

    // The open transaction that the changes of several threads share until
    // one of them commits it (only the lock's owner touches it), and the
    // batch the owner's change joined.
    std::shared_ptr<Batch> batch_;
    std::shared_ptr<Batch> joined_;

    // Commits are numbered; `committing_` is the last one readers may see,
    // `durable_` the last one on disk. One thread at a time syncs the log
    // (`syncing_`) for every commit made before it began; the others wait.
    // After a failed sync nothing more is durable until the next open.
    std::unique_ptr<LogSync> logSync_;
    std::unique_ptr<Checkpointer> checkpointer_;
    CheckpointLimits checkpointLimits_;
    mutable std::mutex durableGuard_;
    std::condition_variable durableChanged_;
    std::atomic<std::uint64_t> committing_{0};
    std::uint64_t committed_ = 0;
    std::uint64_t durable_ = 0;
    bool syncing_ = false;
    bool syncFailed_ = false;
    int logFrames_ = 0;  // after the last commit (writer only)
    DatabaseObserverSlot observer_;

    std::mutex readersGuard_;
    std::vector<std::unique_ptr<Reader>> idleReaders_;
    std::vector<std::unique_ptr<Reader>> lendingReaders_;  // until their statements come back
    std::uint64_t generation_ = 0;  // one more at every close: older readers are not pooled
};
