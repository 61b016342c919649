#pragma once
// A database "QuilloNet" in a fresh working folder, a clock the test sets by
// the day, and the backup log kept for inspection.
#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"
#include "common/records/settings_records.h"
#include "server/backup/backup_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Noon of a fixed day in May (no clock change near), plus whole days.
dbDateTime testDay(int offset);

class BackupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A service on the fixture's database, clock and log.
    std::unique_ptr<BackupService> makeService(FileWriter writer = writeWholeBuffer);

    static dbDateTime day(int offset) { return testDay(offset); }

    BackupRecord storedRecord();
    void storeRecord(const BackupRecord &record);
    // Adds a branch with this code; returns its oid.
    std::int32_t addBranch(const std::string &code);
    std::vector<std::string> branchCodes();

    bool logHas(const std::string &part) const;
    // Names in the folder, dot files (temporaries) included.
    static std::vector<std::string> filesIn(const std::filesystem::path &folder);

    std::filesystem::path folder_;
    zelboDatabase database_;
    dbDateTime now_ = 0;
    std::vector<std::string> log_;

private:
    std::filesystem::path previous_;
};

std::string readFile(const std::filesystem::path &file);
void writeFile(const std::filesystem::path &file, const std::string &bytes);
// The file's permission bits.
unsigned modeOf(const std::filesystem::path &file);
