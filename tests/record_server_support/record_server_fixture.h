#pragma once
// Window tests against a real server: the record handlers and the List
// handler (25 rows a page) in a temporary folder, a connection logged in as
// ADMIN, and quick ways to store records and read them back.
#include "common/records/record_access.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

class RecordServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    std::int32_t store(T record) {
        return server->storeRecord(std::move(record));
    }
    template <class T>
    T stored(std::int32_t oid) {
        return server->template storedRecord<T>(oid);
    }

    // The newest record of the table (0 when there is none).
    std::int32_t newestRow(const char *table);

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
};
