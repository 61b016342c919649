/*
 * Wraps one prepared statement of one database. The constructor takes a cached statement with the
 * same text from the database, or prepares a new one. The bind methods set parameters, step and
 * run execute it, and the column readers copy values out of the current row. The destructor hands
 * the statement back through keepPrepared, which decides whether to cache or finalize it. step
 * checks the database's write block before a statement starts, and runs every step inside a
 * StepGuard.
 */
#include "common/db/sql_statement.h"

#include "common/db/db_exception.h"
#include "common/db/zelbo_database.h"

#include <sqlite3.h>

#include <climits>

SqlStatement::SqlStatement(zelboDatabase &db, std::string_view sql) : db_(&db) {
    if (!db.handle()) throw dbException("database is not open");
    // sqlite3_prepare_v3 takes the length as an int; a longer text would be cut by the cast.
    if (sql.size() > INT_MAX) throw dbException("statement too long");
    // takePrepared removes the statement from the cache, so no two live objects share one handle.
    statement_ = db.takePrepared(sql);
    if (statement_) return;
    const int rc = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (rc != SQLITE_OK || !statement_) {
        // The message is copied before finalize, while the connection still holds it.
        std::string text = sqlite3_errmsg(db.handle());
        sqlite3_finalize(statement_);
        throw dbException("cannot prepare \"" + std::string(sql) + "\": " + text);
    }
}

// A moved-from object holds a null statement, which keepPrepared ignores at once.
SqlStatement::~SqlStatement() { db_->keepPrepared(statement_); }

SqlStatement::SqlStatement(SqlStatement &&other) noexcept : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

void SqlStatement::check(int rc, const char *what) const {
    if (rc == SQLITE_OK) return;
    // The statement's own connection is asked, since it may be a read connection rather than the
    // writer's.
    throw dbException(std::string(what) + ": " + sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

SqlStatement &SqlStatement::bindNull(int index) {
    check(sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

SqlStatement &SqlStatement::bindInt64(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

SqlStatement &SqlStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value), "bind");
    return *this;
}

SqlStatement &SqlStatement::bindText(int index, std::string_view utf8) {
    check(sqlite3_bind_text64(statement_, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
    return *this;
}

SqlStatement &SqlStatement::bindBlob(int index, const void *bytes, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL.
    static const char empty = 0;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away right after
    // binding.
    check(sqlite3_bind_blob64(statement_, index, size ? bytes : &empty, size, SQLITE_TRANSIENT), "bind");
    return *this;
}

SqlStatement &SqlStatement::bindValue(int index, const SqlValue &value) {
    std::visit(
        [&](const auto &v) {
            using V = std::decay_t<decltype(v)>;
            // Every other alternative goes through bind(): int64 becomes INTEGER, double REAL,
            // string TEXT and SqlBlob BLOB.
            if constexpr (std::is_same_v<V, std::monostate>) bindNull(index);
            else bind(index, v);
        },
        value);
    return *this;
}

SqlStatement &SqlStatement::bindValues(const std::vector<SqlValue> &values, int firstIndex) {
    // Placeholders are numbered from firstIndex: three values with firstIndex 2 fill ?2, ?3 and
    // ?4.
    for (const SqlValue &value : values) bindValue(firstIndex++, value);
    return *this;
}

bool SqlStatement::step() {
    // Checked only before the statement starts (not busy), so a statement already under way keeps
    // stepping. A writing statement is refused on a reading thread or after this thread's change
    // was rolled back.
    if (!sqlite3_stmt_busy(statement_) && !sqlite3_stmt_readonly(statement_) && db_->writesBlocked())
        throw dbException("write refused: the transaction of this request was rolled back or only reads");
    int rc;
    {
        zelboDatabase::StepGuard guard(*db_, statement_);
        rc = sqlite3_step(statement_);
        guard.finish();
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string text = sqlite3_errmsg(sqlite3_db_handle(statement_));
    // The reset comes before the throw so that the statement can be reused or cached after the
    // error; its SQL text stays readable.
    sqlite3_reset(statement_);
    throw dbException(std::string(sqlite3_sql(statement_)) + ": " + text);
}

int SqlStatement::run() {
    while (step()) {
    }
    // Counts the rows changed by the last INSERT, UPDATE or DELETE on the connection; other
    // statements leave the previous count in place.
    const int changed = sqlite3_changes(sqlite3_db_handle(statement_));
    sqlite3_reset(statement_);
    return changed;
}

void SqlStatement::reset() {
    // Unlike run, this also clears the bindings, so every parameter reads as NULL until it is
    // bound again.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int SqlStatement::columnCount() const { return sqlite3_column_count(statement_); }

bool SqlStatement::columnIsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int32_t SqlStatement::columnInt(int column) const {
    // The 64-bit value is narrowed to 32 bits; larger values do not fit.
    return static_cast<std::int32_t>(sqlite3_column_int64(statement_, column));
}

std::int64_t SqlStatement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

double SqlStatement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqlStatement::columnText(int column) const { return std::string(columnTextView(column)); }

std::string_view SqlStatement::columnTextView(int column) const {
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    // A NULL column gives an empty view, the same as an empty text.
    if (!text) return {};
    // The length is taken after the text, so it counts the UTF-8 bytes of the converted value,
    // embedded NUL bytes included.
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::vector<std::int8_t> SqlStatement::columnBytes(int column) const {
    const auto *bytes = static_cast<const std::int8_t *>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // NULL and an empty blob both give an empty vector.
    if (!bytes || size <= 0) return {};
    return std::vector<std::int8_t>(bytes, bytes + size);
}
