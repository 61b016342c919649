#pragma once
// A database opened in a fresh temporary working folder for the length of a
// test, removed afterwards.
#include "common/db/zelbo_database.h"

#include <filesystem>

#include <gtest/gtest.h>

class TempDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    zelboDatabase db;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
