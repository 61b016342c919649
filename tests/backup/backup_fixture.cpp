/*
 * Each test gets its own empty temporary folder as the working folder, with the database
 * "QuilloNet" opened inside it and the clock set to noon of the fixed day 0. TearDown undoes this
 * in reverse: it closes the database, returns to the previous working folder, then deletes the
 * folder. makeService connects a service's clock and log to the fixture's now_ and log_, so a test
 * moves time by assigning now_ and inspects what the service logged through log_. The record and
 * branch helpers each wrap their work in an exclusive transaction that they commit themselves, so
 * they must not be called while a test holds its own transaction.
 */
#include "tests/backup/backup_fixture.h"

#include "common/db/sql_statement.h"
#include "common/records/record_access.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

void BackupFixture::SetUp() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-backup-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern holds the real folder
    // name once it succeeds.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The working folder is changed before the open because the database is opened by a bare name,
    // which then lands in the temporary folder.
    std::filesystem::current_path(folder_);
    ASSERT_TRUE(database_.open("QuilloNet")) << database_.openErrorText();
    now_ = testDay(0);
}

void BackupFixture::TearDown() {
    // The database is closed first, so its files are no longer in use when the folder is removed
    // below.
    database_.close();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

std::unique_ptr<BackupService> BackupFixture::makeService(FileWriter writer) {
    BackupEnvironment environment;
    // The clock reads now_ on every call, so setting now_ after makeService still changes what the
    // service sees; the lambdas hold this, so a service must not outlive its fixture.
    environment.clock = [this] { return now_; };
    environment.log = [this](const std::string &line) { log_.push_back(line); };
    environment.writer = std::move(writer);
    return std::make_unique<BackupService>(database_, environment);
}

// mktime normalises the day of the month, so an offset past the month's end rolls into June
// (offset 30 gives day 40, which is June 9) and a negative one goes back (offset -3 gives May 7);
// tm_isdst -1 lets mktime decide daylight saving itself.
dbDateTime testDay(int offset) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;  // May: no clock change near
    local.tm_mday = 10 + offset;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return static_cast<dbDateTime>(std::mktime(&local));
}

BackupRecord BackupFixture::storedRecord() {
    BackupRecord record;
    database_.beginExclusive();
    const bool found = loadSingle(database_, record);
    database_.commit();
    // EXPECT rather than ASSERT: when no record is stored, the test goes on with a
    // default-constructed record.
    EXPECT_TRUE(found);
    return record;
}

void BackupFixture::storeRecord(const BackupRecord &record) {
    database_.beginExclusive();
    saveSingle(database_, record);
    database_.commit();
}

std::int32_t BackupFixture::addBranch(const std::string &code) {
    Branch branch;
    branch.id = code;
    branch.name = "分店 " + code;
    database_.beginExclusive();
    const std::int32_t oid = insertRecord(database_, branch);
    database_.commit();
    return oid;
}

std::vector<std::string> BackupFixture::branchCodes() {
    std::vector<std::string> codes;
    database_.beginExclusive();
    SqlStatement select(database_, "SELECT id FROM Branch ORDER BY id");
    while (select.step()) codes.push_back(select.columnText(0));
    database_.commit();
    return codes;
}

bool BackupFixture::logHas(const std::string &part) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const std::string &line) { return line.find(part) != std::string::npos; });
}

std::vector<std::string> BackupFixture::filesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path &file, const std::string &bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Masking with 0777 drops the file type and any setuid, setgid or sticky bits, so a regular file
// created with mode 0600 reports 0600.
unsigned modeOf(const std::filesystem::path &file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}
