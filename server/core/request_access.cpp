/*
 * Maps each request code to its access kind through a fixed table, with an exception for List
 * chosen by table name, and opens the matching transaction.
 */
#include "server/core/request_access.h"

#include "common/db/zelbo_database.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<RequestCode, RequestAccess>, requestSlotCount> accessTable{{
    {SendClient, RequestAccess::none},
    {Login, RequestAccess::reads},  // the login registry is in memory
    {SendBackup, RequestAccess::reads},
    {ChangePassword, RequestAccess::writes},
    {SaveMark, RequestAccess::reads},  // findMark; markNextWrite only keeps its mark in the session
    {Get, RequestAccess::reads},
    {Insert, RequestAccess::writes},
    {Update, RequestAccess::writes},
    {Delete, RequestAccess::writes},
    {List, RequestAccess::reads},  // see listsThatWrite
    {Report, RequestAccess::reads},
    {Logout, RequestAccess::none},
}};

constexpr std::string_view listsThatWrite[] = {"EmpMsg"};

}  // namespace

RequestAccess requestAccess(RequestCode code) {
    for (const auto &[listed, access] : accessTable)
        if (listed == code) return access;
    // A code missing from the table counts as writing. It then takes the write lock instead of a
    // read-only connection, where its writes would fail.
    return RequestAccess::writes;
}

RequestAccess listAccess(std::string_view table) {
    for (std::string_view writing : listsThatWrite)
        if (writing == table) return RequestAccess::writes;
    // Falls back to List's own table entry, so changing that entry changes every other list.
    return requestAccess(List);
}

void beginTransaction(zelboDatabase &database, RequestAccess access) {
    switch (access) {
    // For none, no transaction is started.
    case RequestAccess::none: return;
    case RequestAccess::reads: database.beginRead(); return;
    case RequestAccess::writes: database.beginExclusive(); return;
    }
}
