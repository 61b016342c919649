#pragma once
// The write journal: one row per committed Insert, Update, Delete or cancel
// of a record and per password change, written in the write's own
// transaction, so that a row exists exactly when its write committed. A row
// holds what the write made (table, oid, number), who made it and when, and
// the save mark the client sent for it (save_mark.h), if any. Asking by a
// mark tells whether that write went in, and what became of its record since.
#include "common/core/date_time.h"
#include "common/protocol/save_mark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class zelboDatabase;

struct JournalRow {
    std::string_view table;
    std::int32_t oid = 0;
    std::string number;
    std::int32_t write = 0;  // Insert, Update, Delete or ChangePassword
    std::int32_t employee = 0;
    dbDateTime stamp = unsetDate;
};

// The row of the marked write the way findMark answers it and, when the
// record was written again since, the last of those writes.
inline constexpr const char *markedRowSql =
    "SELECT seq, tableName, record, number, writeCode FROM WriteJournal WHERE mark = ?";
inline constexpr const char *laterRowSql =
    "SELECT j.writeCode, j.stamp, e.name FROM WriteJournal j LEFT JOIN Employee e ON e.oid = j.employee "
    "WHERE j.tableName = ? AND j.record = ? AND j.seq > ? ORDER BY j.seq DESC LIMIT 1";

// Inside the write's transaction. `mark` empty: an unmarked write.
void appendJournal(zelboDatabase &db, const JournalRow &row, std::string_view mark);

// True when a committed write carries this mark.
bool markStored(zelboDatabase &db, std::string_view mark);

// What the mark's write made; `stored` false when no committed write carries it.
SaveMarkFinding findMarkedWrite(zelboDatabase &db, std::string_view mark);
