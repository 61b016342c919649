/*
 * Registers the full handler set on a fresh database. It then checks that each slot from 0 up to
 * requestSlotCount holds a handler.
 */
#include "server/app/logic/server_handlers.h"

#include "common/db/zelbo_database.h"
#include "tests/serverapp/support/working_folder.h"

#include <gtest/gtest.h>

TEST(ServerHandlers, EveryRequestCodeOfTheProtocolIsServed) {
    WorkingFolder folder;
    zelboDatabase database;
    ASSERT_TRUE(database.open("QuilloNet")) << database.openErrorText();
    RequestTable table;
    registerServerHandlers(table, database);
    for (int code = 0; code < requestSlotCount; ++code) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(static_cast<bool>(table[static_cast<std::size_t>(code)]));
    }
}
