/*
 * Tests the matching of a document's sent lines to its stored lines. repeatedLines and
 * continuedLines each return one stored index per sent line, or -1 when that line keeps nothing,
 * and linesLeft returns the stored lines no sent line kept.
 */
#include "server/handlers/line_matching.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Line {
    std::int32_t product = 0;
    std::int32_t quantity = 0;
};

bool same(const Line &a, const Line &b) { return a.product == b.product && a.quantity == b.quantity; }

// A sent line keeps the first stored line like it that no earlier one kept,
// whatever the hash: with one hash for every line each look-up probes past
// kinds used up before it.
TEST(LineMatching, EachSentLineKeepsTheFirstStoredLineLikeItNotKeptYet) {
    const std::vector<Line> stored{{1, 5}, {2, 5}, {1, 5}, {3, 1}, {1, 6}};
    const std::vector<Line> sent{{3, 1}, {1, 5}, {1, 5}, {1, 5}, {2, 5}, {9, 9}, {1, 6}};
    // Trace: {3,1} finds stored 3; the first {1,5} takes 0, the second takes 2, and the third gets
    // -1 since both are used; {2,5} takes 1, {9,9} matches nothing, and {1,6} takes 4.
    const std::vector<int> expected{3, 0, 2, -1, 1, -1, 4};
    const auto goodHash = [](const Line &l) { return std::size_t(l.product) * 31 + std::size_t(l.quantity); };
    const auto oneHash = [](const Line &) { return std::size_t{7}; };
    EXPECT_EQ(repeatedLines(stored, sent, true, same, goodHash), expected);
    EXPECT_EQ(repeatedLines(stored, sent, true, same, oneHash), expected);
    // With the flag false, nothing is kept, whatever matches.
    EXPECT_EQ(repeatedLines(stored, sent, false, same, goodHash), std::vector<int>(sent.size(), -1))
        << "another branch";
    EXPECT_EQ(repeatedLines(std::vector<Line>{}, sent, true, same, goodHash), std::vector<int>(sent.size(), -1));
}

TEST(LineMatching, NamedLinesKeepOnlyWhatIsUnchanged) {
    const std::vector<Line> stored{{1, 5}, {1, 5}, {2, 3}};
    const std::vector<Line> sent{{1, 5}, {1, 4}, {7, 1}};
    const auto sameProduct = [](const Line &a, const Line &b) { return a.product == b.product; };
    // Sent 0 names stored 1, which is unchanged, so it is kept. Sent 1 names stored 0 but its
    // quantity changed from 5 to 4, so it gets -1. Sent 2 names no line.
    const std::vector<std::int32_t> named{1, 0, -1};
    EXPECT_EQ(continuedLines(stored, sent, named, true, same, sameProduct), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(continuedLines(stored, sent, named, false, same, sameProduct), (std::vector<int>{-1, -1, -1}));
    // Only stored 1 was kept, so 3 - 1 = 2 lines are left.
    EXPECT_EQ(linesLeft(stored, std::vector<int>{1, -1, -1}).size(), 2u);
}

}  // namespace
