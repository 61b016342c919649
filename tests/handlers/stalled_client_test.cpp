// A client that sends request after request and never reads the replies:
// the server blocks sending to it, and must not keep a read snapshot (and
// so the log) meanwhile, or the log grows for every other session.
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/partner_forms.h"
#include "server/core/server_globals.h"
#include "tests/db_support/database_counts.h"
#include "tests/handlers/record_fixture.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class StalledClient : public RecordFixture {
protected:
    void SetUp() override {
        // A small log, so that it starts over after a few changes.
        serverDatabase.setCheckpointLimits({20, 1'000'000, 5ms});
        RecordFixture::SetUp();
    }
    void TearDown() override {
        RecordFixture::TearDown();
        serverDatabase.setCheckpointLimits({});
    }
};

TEST_F(StalledClient, TheLogStillStartsOverWhileTheServerWaitsOnAClientThatDoesNotRead) {
    // Its replies of about 4 KiB, twenty thousand of them, far outgrow what
    // the sockets' buffers hold: the server is soon blocked sending one.
    Supplier large;
    large.name = "大供應商";
    large.remark = std::string(4000, 'r');
    const std::int32_t largeOid = server->storeRecord(large);

    auto stalled = server->login();
    stalled->transferTimeout = 2s;  // its sender gives up once it cannot send
    std::thread sender([&] {
        for (int request = 0; request < 20000; ++request) {
            putText(*stalled, "Supplier");
            putInt32(*stalled, largeOid);
            if (!sendRequest(*stalled, Get)) return;
        }
    });

    auto inserting = server->login();
    const DatabaseCounts log(serverDatabase);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    int inserted = 0;
    while (log.restarts() < 30 && std::chrono::steady_clock::now() < deadline) {
        Supplier supplier;
        supplier.name = "供應商 " + std::to_string(inserted++);
        ASSERT_GE(insertMaster(*inserting, "Supplier", supplier, packSupplier), 0);
    }
    EXPECT_GE(log.restarts(), 30u) << inserted << " suppliers inserted";
    sender.join();
    stalled.reset();  // the server's send fails, and its session ends
}

}  // namespace
