/*
 * Tests the login registry, which keys each row by a session's address. Adding under an existing
 * key replaces that row in place, and removing by key deletes only that session's row. A listener
 * receives the full row list after each change. A threaded test checks that interleaved adds and
 * removes leave the registry empty.
 */
#include "server/session/login_registry.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Builds a row for an oid and address, with a fixed time and name.
LoginRow row(std::int32_t oid, const std::string &ip) { return {oid, "2024/01/02 03:04:05", "陳大文", ip}; }

std::vector<std::string> ips(const std::vector<LoginRow> &rows) {
    std::vector<std::string> out;
    for (const LoginRow &r : rows) out.push_back(r.ip);
    return out;
}

}  // namespace

TEST(LoginRegistry, EachSessionRemovesItsOwnRowOfTheSameEmployee) {
    LoginRegistry registry;
    int first = 0, second = 0, third = 0;
    registry.add(&first, row(7, "10.0.0.1"));
    registry.add(&second, row(7, "10.0.0.2"));
    registry.add(&third, row(9, "10.0.0.3"));

    // Only the row added under &second goes, even though two rows share oid 7.
    EXPECT_TRUE(registry.remove(&second));
    EXPECT_EQ(ips(registry.snapshot()), (std::vector<std::string>{"10.0.0.1", "10.0.0.3"}));
    // A second removal finds nothing and returns false.
    EXPECT_FALSE(registry.remove(&second));
    EXPECT_EQ(registry.count(), 2u);
}

TEST(LoginRegistry, RepeatedLoginOfOneSessionReplacesItsRowInPlace) {
    LoginRegistry registry;
    int first = 0, second = 0;
    registry.add(&first, row(7, "10.0.0.1"));
    registry.add(&second, row(8, "10.0.0.2"));
    // Adding again under &first overwrites the first row and keeps its position.
    registry.add(&first, row(9, "10.0.0.9"));

    const auto rows = registry.snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].oid, 9);
    EXPECT_EQ(rows[0].ip, "10.0.0.9");
}

TEST(LoginRegistry, ListenerSeesEveryChangeInOrderAndMayReadTheRegistry) {
    LoginRegistry registry;
    std::vector<size_t> seen;
    registry.setListener([&](const std::vector<LoginRow> &rows) {
        // count() is called from inside the callback, so it must not block there, and it must
        // already match the rows passed in.
        EXPECT_EQ(rows.size(), registry.count());
        seen.push_back(rows.size());
    });
    int a = 0, b = 0;
    registry.add(&a, row(1, "a"));
    registry.add(&b, row(2, "b"));
    registry.remove(&a);
    registry.remove(&a);  // nothing to remove: no notification
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 1}));
    // totalLoginText formats the count for the window's total-login label.
    EXPECT_EQ(totalLoginText(seen.back()), "總登入: 1");
}

TEST(LoginRegistry, ConcurrentSessionsLeaveNoRowBehind) {
    LoginRegistry registry;
    size_t lastSeen = 99;
    registry.setListener([&](const std::vector<LoginRow> &rows) { lastSeen = rows.size(); });
    std::vector<std::thread> workers;
    // Eight threads, each with its own key, add and remove 200 times while also taking snapshots.
    int keys[8] = {};
    for (int &key : keys)
        workers.emplace_back([&registry, &key] {
            for (int i = 0; i < 200; ++i) {
                registry.add(&key, row(i, "x"));
                registry.snapshot();
                registry.remove(&key);
            }
        });
    for (auto &worker : workers) worker.join();
    EXPECT_EQ(registry.count(), 0u);
    // The final notification must report zero rows.
    EXPECT_EQ(lastSeen, 0u);
}
