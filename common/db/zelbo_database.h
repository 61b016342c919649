#pragma once
// The server's database: one SQLite file "<name>.qdb" in the working folder.
// Changes run one after another on the one write connection, behind the
// write lock; requests that only read run beside them, each on a read
// connection of its own (a WAL snapshot of what was committed).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    // committed (and is on disk). Every writing statement throws until
    // commit() or rollback() ends it. Does nothing when this thread is
    // already inside a transaction of this database.
    void beginRead();
    // Ends this thread's transaction. A change returns only once it is on
    // disk; changes of several threads that arrive together share one flush
    // (see commit() in the source). Harmless without a transaction; after a
    // rollback it only releases the lock. Throws dbException when the change
    // could not be made durable (it is then undone).
    void commit();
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
    // Changes begun since open, and threads waiting for the write lock now
    // (for tests).
    std::uint64_t changesBegun() const { return changesBegun_.load(); }
    int writersWaiting() const { return waitingWriters_.load(); }

    // The next object identity: one counter for every table, starting at 1,
    // never handed out twice (0 means "no reference").
    std::int32_t newOid();

    // Runs fixed SQL of the program (no values); throws dbException.
    void execute(std::string_view sql);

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
    // thread without the lock takes it for the length of one step.
    class StepGuard {
    public:
        StepGuard(zelboDatabase &db, sqlite3_stmt *statement);
        ~StepGuard();
        StepGuard(const StepGuard &) = delete;
        StepGuard &operator=(const StepGuard &) = delete;

    private:
        zelboDatabase &db_;
        bool locked_ = false;
    };

private:
    struct Reader;
    struct Batch;
    using StatementCache = std::unordered_multimap<std::string, sqlite3_stmt *>;

    bool fail(OpenFailure failure, std::string text);
    void configureConnection();
    bool run(const char *sql);
    std::string errorText();
    void lockForWriting();
    void releaseLock();
    void leave(bool wrote);
    void undoChange();
    void finishBatch();
    void failBatch();
    Reader *currentReader() const;
    static std::vector<std::pair<const zelboDatabase *, Reader *>> &threadReaders();
    std::unique_ptr<Reader> takeReader();
    void endRead();
    void closeReaders();

    sqlite3 *connection_ = nullptr;
    int lockFile_ = -1;
    std::string folder_;
    std::string name_;
    OpenFailure openFailure_ = OpenFailure::none;
    std::string openErrorText_;

    void finalizeIdleStatements();

    std::mutex cacheGuard_;
    StatementCache idleStatements_;

    std::mutex lock_;
    std::atomic<std::thread::id> owner_{};
    std::atomic<int> waitingWriters_{0};
    bool inTransaction_ = false;
    bool rolledBack_ = false;
    std::atomic<std::uint64_t> changesBegun_{0};

    // The open transaction that the changes of several threads share until
    // one of them commits it (only the lock's owner touches it), and the
    // batch the owner's change joined.
    std::shared_ptr<Batch> batch_;
    std::shared_ptr<Batch> joined_;
    std::mutex batchGuard_;
    std::condition_variable batchDone_;

    std::mutex readersGuard_;
    std::vector<std::unique_ptr<Reader>> idleReaders_;
    std::uint64_t generation_ = 0;  // one more at every close: older readers are not pooled
};
