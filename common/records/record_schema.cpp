/*
 * Registers a function that creates or upgrades each record table, its indexes and its child
 * tables through record_mapper::installTable. The function lists each type with a table once, in a
 * fixed order.
 */
#include "common/records/record_schema.h"

#include "common/records/document_records.h"
#include "common/records/master_records.h"
#include "common/records/record_mapper.h"
#include "common/records/settings_records.h"
#include "common/records/zelbo_exception.h"

void installRecordSchema(zelboDatabase &db) {
    using namespace record_mapper;
    installTable<ProductCategory>(db);
    installTable<CustomerCategory>(db);
    installTable<Branch>(db);
    installTable<Product>(db);
    installTable<Supplier>(db);
    installTable<Customer>(db);
    installTable<Employee>(db);
    installTable<EmpMsg>(db);
    installTable<PO>(db);
    installTable<SO>(db);
    installTable<Shift>(db);
    installTable<Stock>(db);
    installTable<ServerSetup>(db);
    installTable<BackupRecord>(db);
    installTable<BarcodeSetup>(db);
    installTable<ZelboException>(db);
}

namespace {
// Runs during static initialization of this object and hands the installer to the schema registry.
const bool registered = registerSchemaInstaller(&installRecordSchema);
}
