/*
 * Feeds byte strings through parseReaderData and a written file through readReaderDataFile, then
 * compares a flat summary of each result with the expected strings. Each table case covers one
 * rule for line endings, signs, blanks, overflow or bad lines. The file test covers the size limit
 * and a missing file.
 */
#include "client/documents/items/reader_data.h"
#include "tests/items/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// "barcode=count" for items, "#line:reason" for bad lines.
std::vector<std::string> summary(const ItemList &list) {
    std::vector<std::string> out;
    for (const ItemCount &item : list.items)
        out.push_back(item.barcode + "=" + std::to_string(item.count));
    for (const BadItemLine &bad : list.bad)
        out.push_back("#" + std::to_string(bad.line) + ":" + bad.reason);
    return out;
}

struct Case {
    const char *name;
    std::string bytes;
    std::vector<std::string> expected;
};

} // namespace

TEST(ReaderData, ReadsEveryLineOrListsEveryBadOne) {
    const std::vector<Case> cases = {
        {"CR LF", "A1,2\r\nA1,3\r\n", {"A1=2", "A1=3"}},
        {"CR only", "A1,2\rB2,3\r", {"A1=2", "B2=3"}},
        {"LF only", "A1,2\nB2,3\n", {"A1=2", "B2=3"}},
        {"extra commas join the count", "A1,1,0\r\n", {"A1=10"}},
        {"signed counts", "A1,-4\r\nB2,+5\r\n", {"A1=-4", "B2=5"}},
        {"blank lines are skipped", "\r\nA1,2\r\n\r\n\nB2,1\r\n", {"A1=2", "B2=1"}},
        {"blanks stay in the barcode", " A1 ,2\r\n", {" A1 =2"}},
        {"empty file", "", {}},
        {"last line without its end", "A1,2\r\nA2,3", {"A1=2", "#2:最後一行不完整"}},
        {"every bad line is listed",
         "A1,x\r\n,5\r\nA2\r\nA3,\r\nA4, 2\r\nA5,2\r\n",
         {"A5=2", "#1:數量不是整數", "#2:沒有條碼", "#3:沒有數量", "#4:沒有數量", "#5:數量不是整數"}},
        {"count beyond int32", "A1,2147483647\r\nA2,2147483648\r\nA3,-2147483649\r\n",
         {"A1=2147483647", "#2:數量不是整數", "#3:數量不是整數"}},
        {"separators and decimals are not counts", "A1,1.5\r\nA2,+-1\r\n",
         {"#1:數量不是整數", "#2:數量不是整數"}},
    };
    // The case name is added to the failure message so a failing row can be told apart from the
    // others.
    for (const Case &c : cases)
        EXPECT_EQ(summary(parseReaderData(c.bytes)), c.expected) << c.name;
}

TEST(ReaderData, FileOverTheLimitIsRefusedWhole) {
    TempFolder folder;
    const auto file = folder.write("data.txt", "A1,2\r\nA2,3\r\n");
    EXPECT_EQ(summary(readReaderDataFile(file, 12)), (std::vector<std::string>{"A1=2", "A2=3"}));
    const ItemList tooBig = readReaderDataFile(file, 11);
    ASSERT_EQ(tooBig.bad.size(), 1u);
    EXPECT_EQ(tooBig.bad[0].line, 0);
    EXPECT_TRUE(tooBig.items.empty());
    EXPECT_EQ(readReaderDataFile(folder.path() / "missing.txt").bad.size(), 1u);
}
