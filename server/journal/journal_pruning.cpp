#include "server/journal/journal_pruning.h"

#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"

namespace {

constexpr std::int64_t secondsPerDay = 86400;

// One row per day counted: when the day began by the clock (`anchor`) and
// the last journal row written before it began.
void installJournalDays(zelboDatabase &db) {
    ensureTable(db, "WriteJournalDays", false,
                {{"day", "INTEGER PRIMARY KEY"},
                 {"anchor", "INTEGER NOT NULL"},
                 {"lastSeq", "INTEGER NOT NULL"}});
}

const bool installed = registerSchemaInstaller(&installJournalDays);

std::int64_t lastSeq(zelboDatabase &db) {
    SqlStatement last(db, "SELECT COALESCE(MAX(seq), 0) FROM WriteJournal");
    last.step();
    return last.columnInt64(0);
}

void countDay(zelboDatabase &db, std::int64_t day, std::int64_t anchor) {
    SqlStatement(db, "INSERT INTO WriteJournalDays (day, anchor, lastSeq) VALUES (?, ?, ?)")
        .bindAll(day, anchor, lastSeq(db))
        .run();
}

// Rows written before day `today - journalKeptDays - 1` began: the day that
// began before the oldest row may still be younger than the days kept.
int pruneBefore(zelboDatabase &db, std::int64_t today) {
    SqlStatement cut(db, "SELECT day, lastSeq FROM WriteJournalDays WHERE day <= ? ORDER BY day DESC LIMIT 1");
    cut.bind(1, today - journalKeptDays - 1);
    if (!cut.step()) return 0;
    const std::int64_t day = cut.columnInt64(0);
    const std::int64_t seq = cut.columnInt64(1);
    // The newest row stays, however old: new rows are numbered after it.
    const int pruned =
        SqlStatement(db, "DELETE FROM WriteJournal WHERE seq <= ? AND seq < (SELECT MAX(seq) FROM WriteJournal)")
            .bind(1, seq)
            .run();
    SqlStatement(db, "DELETE FROM WriteJournalDays WHERE day < ?").bind(1, day).run();
    return pruned;
}

}  // namespace

int pruneWriteJournal(zelboDatabase &db, std::int64_t now) {
    SqlStatement latest(db, "SELECT day, anchor FROM WriteJournalDays ORDER BY day DESC LIMIT 1");
    if (!latest.step()) {
        countDay(db, 0, now);
        return 0;
    }
    const std::int64_t day = latest.columnInt64(0);
    const std::int64_t anchor = latest.columnInt64(1);
    if (now < anchor) {
        // Set back: the day counted last begins again now.
        SqlStatement(db, "UPDATE WriteJournalDays SET anchor = ? WHERE day = ?").bindAll(now, day).run();
        return 0;
    }
    const std::int64_t passed = now - anchor;
    if (passed < secondsPerDay) return 0;
    // A tick a little late leaves the next day's beginning where the clock
    // says; a longer gap (the server was off, or the clock jumped) counts
    // one day from now.
    countDay(db, day + 1, passed < 2 * secondsPerDay ? anchor + secondsPerDay : now);
    return pruneBefore(db, day + 1);
}
