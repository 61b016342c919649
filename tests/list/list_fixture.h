#pragma once
// A real server with the List handler, an ADMIN session, and quick ways to
// store the records a test lists.
#include "common/db/zelbo_database.h"
#include "common/protocol/www_connection.h"
#include "common/records/record_access.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

class ListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    std::int32_t store(T record) {
        return server->storeRecord(std::move(record));
    }

    std::int32_t storeBranch(const std::string &name, const std::string &prefix = "");

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> admin;
};
