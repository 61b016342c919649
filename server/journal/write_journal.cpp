#include "server/journal/write_journal.h"

#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"

namespace {

// A plain table with a sequence of its own: its rows are no records and take
// no oids from the database-wide counter. The sequence orders the writes of
// one record; the index on (tableName, record) ends in it, so the last write
// of a record since a given one is found without a scan. A number is never
// handed out twice, which the pruning relies on (journal_pruning.h): it
// always leaves the newest row, and SQLite numbers a row one past the
// highest. Only marked rows enter the index of marks: most writes are
// unmarked, and a `mark = ?` look-up implies a mark that is not null.
void installWriteJournal(zelboDatabase &db) {
    ensureTable(db, "WriteJournal", false,
                {{"seq", "INTEGER PRIMARY KEY"},
                 {"tableName", "TEXT NOT NULL"},
                 {"record", "INTEGER NOT NULL"},
                 {"number", "TEXT NOT NULL DEFAULT ''"},
                 {"writeCode", "INTEGER NOT NULL"},
                 {"employee", "INTEGER NOT NULL"},
                 {"stamp", "INTEGER NOT NULL"},
                 {"mark", "TEXT"}});
    db.execute("CREATE UNIQUE INDEX IF NOT EXISTS idx_WriteJournal_mark ON WriteJournal (mark) "
               "WHERE mark IS NOT NULL");
    ensureIndex(db, "WriteJournal", {"tableName", "record"});
}

const bool installed = registerSchemaInstaller(&installWriteJournal);

// A later password change is a change of the employee record.
std::int32_t laterWrite(std::int32_t write) { return write == ChangePassword ? std::int32_t{Update} : write; }

}  // namespace

void appendJournal(zelboDatabase &db, const JournalRow &row, std::string_view mark) {
    SqlStatement append(db, "INSERT INTO WriteJournal (tableName, record, number, writeCode, employee, stamp, mark) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)");
    append.bindAll(row.table, row.oid, row.number, row.write, row.employee, row.stamp);
    if (mark.empty()) append.bindNull(7);
    else append.bind(7, mark);
    append.run();
}

bool markStored(zelboDatabase &db, std::string_view mark) {
    SqlStatement find(db, "SELECT 1 FROM WriteJournal WHERE mark = ?");
    find.bind(1, mark);
    return find.step();
}

SaveMarkFinding findMarkedWrite(zelboDatabase &db, std::string_view mark) {
    SaveMarkFinding finding;
    SqlStatement marked(db, markedRowSql);
    marked.bind(1, mark);
    if (!marked.step()) return finding;
    finding.stored = true;
    const std::int64_t seq = marked.columnInt64(0);
    finding.table = marked.columnText(1);
    finding.oid = marked.columnInt(2);
    finding.number = marked.columnText(3);
    finding.write = marked.columnInt(4);

    SqlStatement later(db, laterRowSql);
    later.bindAll(finding.table, finding.oid, seq);
    if (later.step()) {
        finding.later = laterWrite(later.columnInt(0));
        finding.laterDate = later.columnInt(1);
        finding.laterBy = later.columnIsNull(2) ? std::string() : later.columnText(2);
    }
    return finding;
}
