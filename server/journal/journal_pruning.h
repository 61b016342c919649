#pragma once
// The write journal keeps its rows for 90 days; older ones are pruned at
// start-up and at the daily tick, moments that cost nobody.
//
// A row's age is not read off its time stamp: a clock set forward by a year
// would make every row look old and wipe the journal, and rows stamped
// before a clock was set back would look young. Instead the journal counts
// days itself. Each pruning looks at the clock: when at least a day has gone
// by since the day counted last began, one more day is counted, and the
// last sequence number written so far is noted with it. Rows up to the
// number noted with day D are pruned once day D + 91 is counted.
//
// - A clock set back counts nothing until a day has passed on it again: a
//   row is never pruned before 90 days of real time.
// - A clock set forward counts at most two days (one at once, one more when
//   the jump was under two days), however far it jumped.
// - Within a steady clock one day is counted per day even when the daily
//   tick comes a little early or late; a server switched off for weeks
//   counts one day when it starts again, so its rows are kept that much
//   longer (harmless: the journal stays small).
#include <cstdint>

class zelboDatabase;

inline constexpr int journalKeptDays = 90;

// Counts the day when one has passed on `now` (seconds since 1970 UTC) and
// prunes what has become too old; returns how many rows went. The caller
// holds the exclusive transaction.
int pruneWriteJournal(zelboDatabase &db, std::int64_t now);
