#pragma once
// Loading and storing every record type. Types with an `oid` get it from the
// database-wide counter on insert; their arrays are written to child tables
// in order and read back in the same order.
//
//   Product product;
//   if (!loadRecord(db, oid, product)) return NotFound;   // 0 or dangling: false
//   ++product.version;
//   updateRecord(db, product);
#include "common/records/document_records.h"
#include "common/records/master_records.h"
#include "common/records/settings_records.h"
#include "common/records/zelbo_exception.h"

#include <cstdint>
#include <optional>

class zelboDatabase;

// False, record unchanged, when no record has this oid (0 included).
template <class T>
bool loadRecord(zelboDatabase &db, std::int32_t oid, T &record);

template <class T>
std::optional<T> loadRecord(zelboDatabase &db, std::int32_t oid) {
    T record;
    if (!loadRecord(db, oid, record)) return std::nullopt;
    return record;
}

// Stores a new record with its child rows; sets and returns `oid`, or
// returns 0 for the types without one (ZelboException, ServerSetup,
// BackupRecord).
template <class T>
std::int32_t insertRecord(zelboDatabase &db, T &record);

// Rewrites the record with this `oid` and all its child rows; false when
// there is no such record.
template <class T>
bool updateRecord(zelboDatabase &db, const T &record);

// Removes the record with this `oid` and its child rows; false when there was
// none. Documents are cancelled, never removed: that is the rules' concern.
template <class T>
bool removeRecord(zelboDatabase &db, const T &record);

// The single-record settings tables (ServerSetup, BackupRecord, and
// BarcodeSetup for reading): the first stored record; false when none.
template <class T>
bool loadSingle(zelboDatabase &db, T &record);

// Replaces the one ServerSetup or BackupRecord (inserted when none exists).
template <class T>
void saveSingle(zelboDatabase &db, const T &record);
