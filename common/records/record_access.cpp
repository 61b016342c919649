/*
 * Compiled entry points that forward each record operation to the generic templates in
 * record_mapper. They are explicitly instantiated only for the record types and operations listed
 * at the bottom. Any other pairing, such as updateRecord on ServerSetup, compiles against the
 * header but has no definition to link. The file also keeps a reference to the schema installer,
 * so linking this object brings the schema registration with it.
 */
#include "common/records/record_access.h"

#include "common/records/record_mapper.h"
#include "common/records/record_schema.h"

// Whoever stores records links this file; the reference pulls in the schema
// installer's registration with it.
[[gnu::used]] static void (*const schemaInstaller)(zelboDatabase &) = &installRecordSchema;

template <class T>
bool loadRecord(zelboDatabase &db, std::int32_t oid, T &record) {
    return record_mapper::load(db, oid, record);
}

template <class T>
std::int32_t insertRecord(zelboDatabase &db, T &record) {
    return record_mapper::insert(db, record);
}

template <class T>
bool updateRecord(zelboDatabase &db, const T &record) {
    return record_mapper::update(db, record);
}

template <class T>
bool removeRecord(zelboDatabase &db, const T &record) {
    return record_mapper::remove(db, record);
}

template <class T>
bool loadSingle(zelboDatabase &db, T &record) {
    return record_mapper::loadFirst(db, record);
}

template <class T>
void saveSingle(zelboDatabase &db, const T &record) {
    record_mapper::saveFirst(db, record);
}

// Generates the four oid-based operations for one record type. Types listed with this macro get
// load, insert, update and remove.
#define QUILLO_OID_RECORD(T)                                              \
    template bool loadRecord<T>(zelboDatabase &, std::int32_t, T &);       \
    template std::int32_t insertRecord<T>(zelboDatabase &, T &);          \
    template bool updateRecord<T>(zelboDatabase &, const T &);            \
    template bool removeRecord<T>(zelboDatabase &, const T &);

// BarcodeSetup appears both here and in loadSingle below, but it has no saveSingle instantiation.
QUILLO_OID_RECORD(Product)
QUILLO_OID_RECORD(ProductCategory)
QUILLO_OID_RECORD(CustomerCategory)
QUILLO_OID_RECORD(Branch)
QUILLO_OID_RECORD(Supplier)
QUILLO_OID_RECORD(Customer)
QUILLO_OID_RECORD(Employee)
QUILLO_OID_RECORD(EmpMsg)
QUILLO_OID_RECORD(PO)
QUILLO_OID_RECORD(SO)
QUILLO_OID_RECORD(Shift)
QUILLO_OID_RECORD(Stock)
QUILLO_OID_RECORD(BarcodeSetup)

template std::int32_t insertRecord<ZelboException>(zelboDatabase &, ZelboException &);
// The types without an oid get only insert and the first-row accessors. For them insertRecord
// always returns 0.
template std::int32_t insertRecord<ServerSetup>(zelboDatabase &, ServerSetup &);
template std::int32_t insertRecord<BackupRecord>(zelboDatabase &, BackupRecord &);
template bool loadSingle<ServerSetup>(zelboDatabase &, ServerSetup &);
template bool loadSingle<BackupRecord>(zelboDatabase &, BackupRecord &);
template bool loadSingle<BarcodeSetup>(zelboDatabase &, BarcodeSetup &);
template void saveSingle<ServerSetup>(zelboDatabase &, const ServerSetup &);
template void saveSingle<BackupRecord>(zelboDatabase &, const BackupRecord &);
