#pragma once
// The server's database: one SQLite file "<name>.qdb" in the working folder,
// one connection shared by every thread, and the exclusive transaction that
// runs the requests of all sessions one after another.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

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

    zelboDatabase() = default;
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

    // Waits for the database lock, then BEGIN IMMEDIATE. Does nothing on the
    // thread that already holds the lock.
    void beginExclusive();
    // The same lock for a request that only reads: the engine's transaction
    // is a read one, which spares taking and releasing its write lock, and
    // every writing statement throws until commit() or rollback() ends it.
    // Does nothing on the thread that already holds the lock.
    void beginExclusiveRead();
    // Commits and releases the lock. Harmless when this thread holds none.
    // After a rollback it only releases the lock (nothing is left to commit).
    void commit();
    // Rolls back. The lock stays held, and every writing statement throws,
    // until commit() or a second rollback() releases it; so nothing after a
    // rollback in a request can write. To record something after a rollback
    // (the failure record of a request), commit() first, then begin again.
    void rollback();
    // True when the calling thread holds the lock.
    bool holdsExclusive() const;
    // True when this thread rolled back and has not yet released the lock,
    // or holds it for reading only.
    bool writesBlocked() const;

    // The next object identity: one counter for every table, starting at 1,
    // never handed out twice (0 means "no reference").
    std::int32_t newOid();

    // Runs fixed SQL of the program (no values); throws dbException.
    void execute(std::string_view sql);

    sqlite3 *handle() { return connection_; }

    // Prepared statements are kept for reuse: preparing costs more than
    // running the small statements of a request. An idle statement of the
    // SQL text, reset and without bindings, or null when there is none.
    sqlite3_stmt *takePrepared(std::string_view sql);
    // Gives a statement back once its user is done; it is reset, and
    // finalized instead when the cache is full or the statement belongs to a
    // connection that was closed since.
    void keepPrepared(sqlite3_stmt *statement);

    // Statements serialise with the transaction lock: a thread without the
    // lock takes it for the length of one step.
    class StepGuard {
    public:
        explicit StepGuard(zelboDatabase &db);
        ~StepGuard();
        StepGuard(const StepGuard &) = delete;
        StepGuard &operator=(const StepGuard &) = delete;

    private:
        zelboDatabase &db_;
        bool locked_ = false;
    };

private:
    bool fail(OpenFailure failure, std::string text);
    void configureConnection();
    void releaseLock();
    void begin(bool readOnly);

    sqlite3 *connection_ = nullptr;
    int lockFile_ = -1;
    std::string folder_;
    std::string name_;
    OpenFailure openFailure_ = OpenFailure::none;
    std::string openErrorText_;

    void finalizeIdleStatements();

    std::mutex cacheGuard_;
    std::unordered_multimap<std::string, sqlite3_stmt *> idleStatements_;

    std::mutex lock_;
    std::atomic<std::thread::id> owner_{};
    bool inTransaction_ = false;
    bool rolledBack_ = false;
    bool readOnly_ = false;
};
