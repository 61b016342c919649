#pragma once
// Records of a small shop stored straight into the database, for the tests
// that read them back through reports. Each returns the new record's oid.
#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"
#include "common/records/document_records.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <string>
#include <vector>

std::int32_t addCategory(zelboDatabase &db, const std::string &name, const std::string &id);
// Number prefixes "P", "S" and "T" followed by the letter.
std::int32_t addBranch(zelboDatabase &db, const std::string &name, const std::string &letter);
std::int32_t addSupplier(zelboDatabase &db, const std::string &name);
// The total quantity is the sum of the branch rows.
std::int32_t addProduct(zelboDatabase &db, const std::string &name, const std::string &id, const std::string &barcode,
                        std::int32_t category, double averageCost, std::vector<BranchInfo> rows);
void addPurchase(zelboDatabase &db, std::int32_t id, std::int32_t supplier, std::int32_t branch, dbDateTime date,
                 bool cancel, std::vector<PItem> lines);
void addSale(zelboDatabase &db, std::int32_t id, std::int32_t branch, dbDateTime date, std::int32_t employee,
             bool cancel, std::vector<SItem> lines);
void addTransfer(zelboDatabase &db, std::int32_t id, std::int32_t from, std::int32_t to, dbDateTime date, bool cancel,
                 std::vector<ShItem> lines);
void addAdjustment(zelboDatabase &db, std::int32_t branch, std::int32_t product, dbDateTime date, std::int32_t quantity,
                   bool cancel);
