// The search-condition language on any text, for every listed table: a
// condition is either refused (ConditionError) or becomes SQL that SQLite
// accepts against the real schema, with a bound value for every parameter.
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_schema.h"
#include "fuzz/support/scratch_folder.h"
#include "server/list/condition_error.h"
#include "server/list/condition_sql.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 14> tables = {
    "Product", "Supplier", "Customer", "Employee", "EmpMsg",         "PO",       "SO",
    "Shift",   "Stock",    "Branch",   "ProductCategory", "CustomerCategory", "BranchInfo", "Nothing"};

zelboDatabase &schemaDatabase() {
    static zelboDatabase database;
    if (!database.isOpen()) {
        scratchFolder();
        if (!database.open("QuilloNet")) std::abort();
        installRecordSchema(database);  // a static library's installer is linked only when used
    }
    return database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view table = tables[data[0] % tables.size()];
    const ConditionForm form = (data[0] & 0x80) ? ConditionForm::standalone : ConditionForm::continuation;
    const std::string_view condition(reinterpret_cast<const char *>(data + 1), size - 1);
    SqlQuery query;
    try {
        query = translateCondition(table, condition, form);
    } catch (const ConditionError &) {
        return 0;
    }
    if (query.sql.empty()) return 0;
    const std::string sql = "SELECT count(*) FROM \"" + std::string(table) + "\" AS t WHERE " + query.sql;
    try {
        SqlStatement statement(schemaDatabase(), sql);
        for (std::size_t i = 0; i < query.params.size(); ++i) statement.bind(static_cast<int>(i + 1), query.params[i]);
        statement.step();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "accepted condition gave bad SQL: %s\n%s\n", error.what(), sql.c_str());
        std::abort();
    }
    return 0;
}
