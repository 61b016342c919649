/*
 * Builds each record-server test around a TestServer carrying the record and List handlers with a
 * 25-row page and a logged-in connection. newestRow reads a table's highest oid through the
 * server's database.
 */
#include "tests/record_server_support/record_server_fixture.h"

#include "common/db/sql_statement.h"

#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/list/list_page_size.h"

void RecordServerTest::SetUp() {
    setListPageSize(25);
    server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &database) {
        registerRecordHandlers(table, database);
        registerListHandler(table, database);
    }});
    connection = server->login();
}

void RecordServerTest::TearDown() {
    connection.reset();
    server.reset();
}

std::int32_t RecordServerTest::newestRow(const char *table) {
    std::int32_t newest = 0;
    server->withDatabase([&](zelboDatabase &db) {
        // coalesce turns the NULL max of an empty table into 0, so newestRow returns 0 when the
        // table has no rows.
        SqlStatement select(db, std::string("SELECT coalesce(max(oid), 0) FROM ") + table);
        select.step();
        newest = select.columnInt(0);
    });
    return newest;
}
