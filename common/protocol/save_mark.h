#pragma once
// The mark of a save whose reply may be lost. Before a write (Insert, Update,
// Delete, ChangePassword) the client sends a fresh random mark with request
// code SaveMark; the server stores it in the same transaction as that write,
// with what the write made. After a lost reply the client asks by the mark
// whether the write went in: the answer is exact, whatever other tills did
// meanwhile.
//
// Request SaveMark, body:
//   int32 kind
//   markNextWrite: text mark, int32 n, n x int32 continued line
//       The session's next write carries the mark (a later markNextWrite
//       replaces it). For an Update of a document, line i of the sent document
//       continues the stored line at position `continued[i]` (0-based), -1 a
//       new line; n is 0 when the client names no lines. Reply: int32 Ok, or
//       Refused for a malformed mark (not 32 lowercase hex digits, n < 0).
//       A mark that a committed write carries already is refused by the
//       write it marks: that write answers Refused and stores nothing.
//   findMark: text mark
//       Reply: int32 NotFound (no write committed with this mark), or Ok then
//       text table, int32 oid, text number (a document's number as users see
//       it, a record's code, else empty), int32 write (Insert, Update, Delete
//       or ChangePassword), int32 later (0, Update or Delete: the last write
//       of that record since, by anyone), text laterBy (that employee's name),
//       int32 laterDate (its time stamp, -1 when there is none).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class SaveMarkKind : std::int32_t {
    markNextWrite = 1,
    findMark = 2,
};

// 128 random bits as 32 lowercase hex digits, fresh for every attempt.
std::string freshSaveMark();
// Exactly 32 lowercase hex digits.
bool isSaveMark(std::string_view text);

// What a markNextWrite leaves on the session until its next write takes it.
struct PendingSaveMark {
    std::string mark;
    std::vector<std::int32_t> continued;  // empty: the write names no lines
};

// What the server answered for a mark.
struct SaveMarkFinding {
    bool stored = false;
    std::string table;
    std::int32_t oid = 0;
    std::string number;
    std::int32_t write = 0;
    std::int32_t later = 0;
    std::string laterBy;
    std::int32_t laterDate = -1;
};
