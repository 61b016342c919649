/*
 * Gives each test a database opened inside a new temporary folder made the working directory, then
 * closes it, restores the previous directory and deletes the folder.
 */
#include "temp_database.h"

#include <cstdlib>
#include <string>

void TempDatabaseTest::SetUp() {
    previous_ = std::filesystem::current_path();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern then holds the created folder's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-rules-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
}

void TempDatabaseTest::TearDown() {
    db.close();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}
