/*
 * Tests TZlib stream compression against zlib's own one-shot compress and uncompress. It also
 * checks the events TZlib raises, its error and abort codes, reuse of one object after an abort,
 * failure on an unwritable target, and the zlibCompress and zlibDecompress string helpers. Each
 * stream test attaches a Recorder that logs every progress value, status and message pump call.
 */
#include "common/core/zlib_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <sstream>
#include <vector>

namespace {

std::string randomBytes(std::size_t size) {
    // Seeded with the size so each size yields the same bytes on every run; random bytes barely
    // compress.
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (auto &b : bytes) b = static_cast<char>(generator());
    return bytes;
}

std::string plainZlibCompress(const std::string &data) {
    // compressBound gives a buffer size that zlib's one-shot compress always fits into.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                        reinterpret_cast<const Bytef *>(data.data()), data.size(), 6),
              Z_OK);
    out.resize(size);
    return out;
}

std::string plainZlibUncompress(const std::string &data, std::size_t expectedSize) {
    uLongf size = expectedSize;
    std::string out(size + 1, '\0');  // +1: a longer result would not fit
    size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                         reinterpret_cast<const Bytef *>(data.data()), data.size()),
              Z_OK);
    out.resize(size);
    return out;
}

struct Recorder {
    std::vector<int> progress;
    std::vector<std::pair<std::string, int>> statuses;
    int pumped = 0;

    // Replaces any handlers already set, so a test that needs its own OnProgress sets it after
    // attach.
    void attach(TZlib &zlib) {
        zlib.OnProgress = [this](TZlib &, int percent) { progress.push_back(percent); };
        zlib.OnStatus = [this](TZlib &, const std::string &text, int code) {
            statuses.emplace_back(text, code);
        };
        zlib.messagePump = [this] { ++pumped; };
    }
};

TEST(TZlib, RoundTripsAndSpeaksPlainZlib) {
    std::vector<std::pair<std::string, std::string>> sources;
    // Covers the empty source and sizes on either side of 4096.
    for (std::size_t size : {0, 1, 4095, 4096, 4097, 100000})
        sources.emplace_back(std::to_string(size) + " random bytes", randomBytes(size));
    // Many output blocks from one input block: inflate must drain them all.
    sources.emplace_back("2 MB of zeros", std::string(2'000'000, '\0'));

    for (const auto &[label, data] : sources) {
        SCOPED_TRACE(label);
        TZlib zlib;
        Recorder events;
        events.attach(zlib);

        std::istringstream source(data);
        std::stringstream packed;
        // A zero result is success; the target must come back rewound so it can be decompressed
        // without seeking.
        ASSERT_EQ(zlib.compress(source, packed, 6), 0);
        EXPECT_EQ(packed.tellg(), 0) << "the target is ready to be read";
        EXPECT_EQ(zlib.sourceSize, static_cast<std::int64_t>(data.size()));
        EXPECT_EQ(zlib.percentDone(), 100);
        ASSERT_FALSE(events.progress.empty());
        EXPECT_EQ(events.progress.back(), 100);
        // A successful run reports exactly one status.
        EXPECT_EQ(events.statuses, (std::vector<std::pair<std::string, int>>{{"Success", 0}}));
        EXPECT_GT(events.pumped, 0);

        const std::string compressed = packed.str();
        // TZlib output must be a standard zlib stream that the one-shot uncompress reads.
        EXPECT_EQ(plainZlibUncompress(compressed, data.size()), data);

        std::stringstream unpacked;
        ASSERT_EQ(zlib.decompress(packed, unpacked), 0);
        EXPECT_EQ(unpacked.str(), data);

        // TZlib must also read streams produced by zlib itself.
        std::istringstream foreign(plainZlibCompress(data));
        std::stringstream fromForeign;
        ASSERT_EQ(zlib.decompress(foreign, fromForeign), 0);
        EXPECT_EQ(fromForeign.str(), data);
    }
}

TEST(TZlib, ReportsDataThatIsNotAZlibStream) {
    const std::string whole = plainZlibCompress(randomBytes(10000));
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"empty", ""},
        {"text", "this is not zlib data at all"},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"checksum cut off", whole.substr(0, whole.size() - 2)},
        {"asks for a preset dictionary", std::string("\x78\xBB\x00\x00\x00\x01\x03\x00", 8)},
    };
    // Each input must fail with a negative zlib code that is not the abort code, stored in result
    // and reported once as "Zlib Error".
    for (const auto &[label, data] : bad) {
        SCOPED_TRACE(label);
        TZlib zlib;
        Recorder events;
        events.attach(zlib);
        std::istringstream source(data);
        std::stringstream target;
        const int code = zlib.decompress(source, target);
        EXPECT_LT(code, 0);
        EXPECT_NE(code, TZlib::abortResult);
        EXPECT_EQ(zlib.result, code);
        ASSERT_EQ(events.statuses.size(), 1u);
        EXPECT_EQ(events.statuses[0], std::make_pair(std::string("Zlib Error"), code));
    }
}

TEST(TZlib, AbortFromProgressStopsBeforeTheNextBlockAndObjectIsReusable) {
    const std::string data = randomBytes(100000);
    TZlib zlib;
    Recorder events;
    events.attach(zlib);
    // Replaces the Recorder's handler and asks for an abort at the first progress report.
    zlib.OnProgress = [&](TZlib &sender, int percent) {
        events.progress.push_back(percent);
        sender.setAbort(true);
    };
    std::istringstream source(data);
    std::stringstream target;
    // The abort code comes back as the return value, in result and in a single "User Abort"
    // status; under 10% of 100000 bytes means only one block was read.
    EXPECT_EQ(zlib.compress(source, target, 6), -7);
    EXPECT_EQ(zlib.result, -7);
    EXPECT_TRUE(zlib.aborted);
    EXPECT_LT(zlib.percentDone(), 10) << "only the first block was read";
    EXPECT_EQ(events.statuses, (std::vector<std::pair<std::string, int>>{{"User Abort", -7}}));

    // A second run on the same object clears aborted and must produce a complete, valid stream.
    zlib.OnProgress = nullptr;
    std::istringstream again(data);
    std::stringstream packed;
    EXPECT_EQ(zlib.compress(again, packed, 6), 0);
    EXPECT_FALSE(zlib.aborted);
    std::string restored;
    ASSERT_TRUE(zlibDecompress(packed.str(), restored));
    EXPECT_EQ(restored, data);
}

TEST(TZlib, ProgressOfALargeSourceClimbsToExactly100) {
    std::istringstream source(std::string(12'000'000, 'q'));
    std::stringstream target;
    TZlib zlib;
    Recorder events;
    events.attach(zlib);
    // Level 1 keeps 12 MB of one repeated byte fast; more than 100 reports, never falling, must
    // stay in range and end at exactly 100.
    ASSERT_EQ(zlib.compress(source, target, 1), 0);
    ASSERT_GT(events.progress.size(), 100u);
    for (std::size_t i = 0; i < events.progress.size(); ++i) {
        EXPECT_GE(events.progress[i], 0);
        EXPECT_LE(events.progress[i], 100);
        if (i > 0) {
            EXPECT_GE(events.progress[i], events.progress[i - 1]);
        }
    }
    // With reports spread evenly over the input, the middle report must read 50.
    EXPECT_EQ(events.progress[events.progress.size() / 2], 50);
    EXPECT_EQ(events.progress.back(), 100);
}

// A target that takes no bytes, like a full disk.
class RefusingBuffer : public std::streambuf {
protected:
    // Seeks report position 0 so only writes fail: xsputn accepts nothing and overflow returns
    // eof.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return 0;
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return 0; }
    std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(TZlib, FailedWriteIsAnErrorNotASuccess) {
    std::istringstream source(randomBytes(10000));
    RefusingBuffer refusing;
    std::iostream target(&refusing);
    TZlib zlib;
    Recorder events;
    events.attach(zlib);
    // A refused write must come back as Z_ERRNO, not 0, with one "Zlib Error" status.
    EXPECT_EQ(zlib.compress(source, target, 6), Z_ERRNO);
    ASSERT_EQ(events.statuses.size(), 1u);
    EXPECT_EQ(events.statuses[0].first, "Zlib Error");
}

TEST(ZlibStrings, RoundTripAndRefusals) {
    // Includes empty input and UTF-8 text; restored starts as "stale" to show decompression
    // replaces the string rather than appending to it.
    for (const std::string &data : {std::string(), std::string("貨品 stock 12345"), randomBytes(9000)}) {
        const std::string packed = zlibCompress(data);
        std::string restored = "stale";
        ASSERT_TRUE(zlibDecompress(packed, restored));
        EXPECT_EQ(restored, data);
    }
    std::string untouched = "kept";
    // On failure the output string keeps its old contents.
    EXPECT_FALSE(zlibDecompress("garbage", untouched));
    EXPECT_EQ(untouched, "kept");
    // Compression level 42 is outside zlib's range and must throw.
    EXPECT_THROW(zlibCompress("abc", 42), std::runtime_error);
}

}  // namespace
