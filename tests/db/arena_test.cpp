/*
 * Exercises zelboBuffer, which copies texts as NUL-terminated strings into chained blocks. The
 * first block holds 512 bytes, and a text that does not fit strictly inside the current block
 * moves the arena on to a further block. used() counts bytes in the current block only, and
 * reset() rewinds to the first block while keeping the later blocks for reuse.
 */
#include "common/db/zelbo_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ZelboBufferTest, LongTextGetsANewBlockAndLeavesTheFirstEmpty) {
    zelboBuffer arena;
    const std::string text(600, 'x');
    const char *copy = arena.add(text);
    EXPECT_EQ(std::string(copy), text);
    // The first block stays at 512 bytes and unused. In both tests here the new block's size is
    // the text length plus 1026: 600 gives 1626 and 1 gives 1027.
    EXPECT_EQ(arena.first().size, 512);
    ASSERT_NE(arena.first().next, nullptr);
    EXPECT_EQ(arena.first().next->size, 1626);
    EXPECT_EQ(&arena.current(), arena.first().next);
    // 600 characters plus the terminator, counted in the second block only.
    EXPECT_EQ(arena.used(), 601);
    EXPECT_EQ(copy, arena.current().data.get());
}

TEST(ZelboBufferTest, ATextThatWouldFillTheBlockExactlyMovesOn) {
    zelboBuffer arena;
    arena.add(std::string(500, 'a'));  // used 501 of 512
    EXPECT_EQ(&arena.current(), &arena.first());
    arena.add(std::string(9, 'b'));    // 501 + 9 + 1 = 511 < 512: fits
    EXPECT_EQ(arena.used(), 511);
    EXPECT_EQ(&arena.current(), &arena.first());
    const char *last = arena.add("c");  // 1 + 511 + 1 = 513: the next block
    EXPECT_EQ(&arena.current(), arena.first().next);
    EXPECT_EQ(arena.current().size, 1027);
    EXPECT_STREQ(last, "c");

    zelboBuffer exact;
    exact.add(std::string(510, 'a'));  // 510 + 0 + 1 = 511 < 512
    EXPECT_EQ(&exact.current(), &exact.first());
    zelboBuffer full;
    full.add(std::string(511, 'a'));   // 511 + 0 + 1 = 512: not strictly smaller
    EXPECT_NE(&full.current(), &full.first());
}

TEST(ZelboBufferTest, EmptyAndNullTextsShareOneEmptyText) {
    zelboBuffer arena;
    const char *empty = arena.add("");
    // Empty text, null and a default string_view all return one shared pointer and consume no
    // bytes.
    EXPECT_EQ(arena.add(static_cast<const char *>(nullptr)), empty);
    EXPECT_EQ(arena.add(std::string_view()), empty);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(arena.used(), 0);
}

TEST(ZelboBufferTest, ResetReusesBlocksAndKeepsEarlierCopiesUntilThen) {
    zelboBuffer arena;
    const char *a = arena.add("甲乙");
    const char *b = arena.add(std::string(700, 'b'));
    EXPECT_STREQ(a, "甲乙");  // a later block did not move earlier texts
    EXPECT_EQ(std::strlen(b), 700u);
    const ZelboBlock *second = arena.first().next;
    arena.reset();
    EXPECT_EQ(arena.used(), 0);
    EXPECT_EQ(&arena.current(), &arena.first());
    arena.add(std::string(600, 'c'));
    // The 600-byte text does not fit the first block, so the second block kept from before the
    // reset becomes current again and no third block is chained.
    EXPECT_EQ(&arena.current(), second);  // reused, not reallocated
    EXPECT_EQ(arena.first().next->next, nullptr);
}

}  // namespace
