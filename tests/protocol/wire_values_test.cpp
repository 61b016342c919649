/*
 * Checks the wire value helpers on a bare WWWconnection with no socket: values written must have
 * the listed bytes and read back from the input, buffers must grow without losing data, and bad
 * input must throw. The receive helper loads bytes as the current body, so put and get are tested
 * together.
 */
#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Only the outputUsed bytes count; capacity past them is ignored.
std::vector<unsigned char> written(const WWWconnection &c) {
    return {c.output.get(), c.output.get() + c.outputUsed};
}

// Makes the bytes the body of the "last packet received".
void receive(WWWconnection &c, const std::vector<unsigned char> &bytes) {
    // Zeroed before growing and again once the bytes are in, so reads start at the body's first
    // byte.
    c.inputPosition = 0;
    c.extendInput(static_cast<std::uint32_t>(bytes.size()));
    // Skipped for an empty body, where data() may be null.
    if (!bytes.empty()) std::memcpy(c.input.get(), bytes.data(), bytes.size());
    c.inputLength = static_cast<std::uint32_t>(bytes.size());
    c.inputPosition = 0;
}

struct ValueCase {
    const char *kind;
    std::function<void(WWWconnection &)> put;
    std::vector<unsigned char> bytes;
    std::function<bool(WWWconnection &)> readsBack;
};

}  // namespace

TEST(WireValues, EachKindHasItsLittleEndianBytesAndReadsBack) {
    const std::vector<ValueCase> cases = {
        {"int8", [](auto &c) { putInt8(c, -2); }, {0xFE}, [](auto &c) { return getInt8(c) == -2; }},
        {"int16", [](auto &c) { putInt16(c, 0x1234); }, {0x34, 0x12},
         [](auto &c) { return getInt16(c) == 0x1234; }},
        {"int32 status", [](auto &c) { putInt32(c, -2); }, {0xFE, 0xFF, 0xFF, 0xFF},
         [](auto &c) { return getInt32(c) == -2; }},
        {"int32 oid", [](auto &c) { putInt32(c, 0x01020304); }, {0x04, 0x03, 0x02, 0x01},
         [](auto &c) { return getInt32(c) == 0x01020304; }},
        {"unset date", [](auto &c) { putInt32(c, -1); }, {0xFF, 0xFF, 0xFF, 0xFF},
         [](auto &c) { return getInt32(c) == -1; }},
        {"float32", [](auto &c) { putFloat(c, 1.5f); }, {0x00, 0x00, 0xC0, 0x3F},
         [](auto &c) { return getFloat(c) == 1.5f; }},
        {"float64", [](auto &c) { putDouble(c, -2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
         [](auto &c) { return getDouble(c) == -2.0; }},
        {"empty text", [](auto &c) { putText(c, ""); }, {0x00},
         [](auto &c) { return getText(c).empty(); }},
        {"ascii text", [](auto &c) { putString(c, "PO"); }, {'P', 'O', 0x00},
         [](auto &c) { return std::string(getString(c)) == "PO"; }},
        // 許 is B3 5C: its trail byte is a backslash and must pass untouched.
        {"big5 text", [](auto &c) { putText(c, "許A"); }, {0xB3, 0x5C, 'A', 0x00},
         [](auto &c) { return getText(c) == "許A"; }},
    };
    // Each case gets a fresh connection; the final position check proves the reader took exactly
    // its bytes, for example 3 for "PO" with its NUL.
    for (const auto &value : cases) {
        SCOPED_TRACE(value.kind);
        WWWconnection c;
        value.put(c);
        EXPECT_EQ(written(c), value.bytes);
        receive(c, value.bytes);
        EXPECT_TRUE(value.readsBack(c));
        EXPECT_EQ(c.inputPosition, value.bytes.size());
    }
}

TEST(WireValues, OutputGrowsToTwiceOrToTheNeedWhenTheNeedReachesCapacity) {
    struct GrowthCase {
        std::uint32_t used, appended, capacity;
    };
    // From the starting 4096 the last case expects: 100 + 3995 = 4095 fits; 100 + 3996 = 4096
    // reaches capacity and doubles to 8192; 5100 also gets 8192; 10000 needs more than 8192, so
    // capacity becomes exactly 10000.
    for (const auto &g : std::vector<GrowthCase>{
             {0, 10000, 10000}, {100, 5000, 8192}, {100, 3996, 8192}, {100, 3995, 4096}}) {
        SCOPED_TRACE(std::to_string(g.used) + " + " + std::to_string(g.appended));
        WWWconnection c;
        const std::vector<char> bytes(g.used + g.appended, 'x');
        putBytes(c, bytes.data(), g.used);
        putBytes(c, bytes.data(), g.appended);
        EXPECT_EQ(c.outputCapacity, g.capacity);
        EXPECT_EQ(c.outputUsed, g.used + g.appended);
    }
}

TEST(WireValues, GrowthKeepsTheBytesAlreadyWritten) {
    WWWconnection c;
    putInt32(c, 7);
    const std::vector<char> filler(10000, 'x');
    // 10000 bytes force growth after the first int32 is already in place.
    putBytes(c, filler.data(), filler.size());
    receive(c, written(c));
    EXPECT_EQ(getInt32(c), 7);
}

TEST(WireValues, FieldsRunningPastTheBodyThrowInsteadOfReadingBeyondIt) {
    WWWconnection c;
    // The buffer behind the body holds a NUL and more bytes: none may be used.
    std::memcpy(c.input.get(), "AB\0CDEF", 8);
    c.inputLength = 2;
    EXPECT_THROW(getString(c), MalformedMessage);
    EXPECT_THROW(getInt32(c), MalformedMessage);
    // Failed reads leave the position where it was.
    EXPECT_EQ(c.inputPosition, 0u);
    // Consumes both body bytes, leaving none for the reads after it.
    getInt16(c);
    EXPECT_THROW(getInt8(c), MalformedMessage);
    EXPECT_THROW(getString(c), MalformedMessage);
}

TEST(WireValues, TextsWithoutABig5FormAreRefused) {
    WWWconnection c;
    EXPECT_THROW(putText(c, "\xF0\x9F\x98\x80"), UnencodableText);  // emoji
    // A NUL inside the text cannot go in a NUL-ended string.
    EXPECT_THROW(putString(c, std::string("A\0B", 3)), UnencodableText);
    // Neither refused text left bytes in the output.
    EXPECT_EQ(c.outputUsed, 0u);
    receive(c, {0xFF, 0xFF, 0x00});
    // FF FF is expected to fail Big5 decoding.
    EXPECT_THROW(getText(c), UnencodableText);
}

TEST(WireValues, OutputLargerThanFourGigabytesIsRefused) {
    WWWconnection c;
    // Only the count is set, no bytes are written; adding 16 would pass the 32-bit limit.
    c.outputUsed = std::numeric_limits<std::uint32_t>::max() - 2;  // pretend, no bytes touched
    EXPECT_THROW(c.extendBuffer(16), ProtocolError);
}
