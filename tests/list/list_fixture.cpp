/*
 * Starts a test server with only the List handler and one logged-in session, and stores branches
 * whose document prefixes are one letter followed by P, S or T.
 */
#include "tests/list/list_fixture.h"

#include "server/list/list_handler.h"
#include "server/list/list_page_size.h"

void ListTest::SetUp() {
    setListPageSize(25);
    server = std::make_unique<TestServer>(
        std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &database) { registerListHandler(table, database); }});
    admin = server->login();
}

void ListTest::TearDown() {
    admin.reset();
    server.reset();
    // The page size is global, so putting it back keeps one test's setting out of the next.
    setListPageSize(25);
}

std::int32_t ListTest::storeBranch(const std::string &name, const std::string &prefix) {
    Branch branch;
    branch.id = name;
    branch.name = name;
    branch.po = prefix + "P";
    branch.so = prefix + "S";
    branch.shift = prefix + "T";
    return store(branch);
}
