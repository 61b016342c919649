/*
 * Checks failureRecord, which turns a failed request into a ZelboException holding the command
 * code, the time given, errMsg taken from the body's leading text and errBuf copying the bytes the
 * handler had read. Bodies that can carry a password keep neither. receiveBody writes a body with
 * the client's put functions, then moves it from the output buffer to the input buffer as though
 * it had been received.
 */
#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "server/core/failure_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A received body of which the handler had read `read` bytes.
void receiveBody(WWWconnection &c, const std::function<void(WWWconnection &)> &fill,
                 std::uint32_t read) {
    fill(c);
    // The output buffer is copied into input and then emptied, so only the received side holds the
    // body.
    std::memcpy(c.input.get(), c.output.get(), c.outputUsed);
    c.inputLength = c.outputUsed;
    c.inputPosition = read;
    c.outputUsed = 0;
}

}  // namespace

TEST(FailureRecord, KeepsTheBytesReadButNeverABodyThatMayHoldAPassword) {
    struct Case {
        const char *name;
        std::int32_t code;
        std::function<void(WWWconnection &)> body;
        std::uint32_t read;
        std::string errMsg;
        std::vector<std::int8_t> errBuf;
    };
    const std::vector<Case> cases = {
        {"table request", Get, [](auto &c) { putText(c, "PO"); putInt32(c, 9); }, 7, "PO",
         {'P', 'O', 0, 9, 0, 0, 0}},
        {"big5 report name", Report, [](auto &c) { putText(c, "許"); }, 1, "許",
         {static_cast<std::int8_t>(0xB3)}},
        {"empty body", SendBackup, [](auto &) {}, 0, "", {}},
        {"login", Login, [](auto &c) { putInt32(c, 11); putInt32(c, 0); putText(c, "ADMIN"); putText(c, "secret"); }, 20, "", {}},
        {"password change", ChangePassword, [](auto &c) { putText(c, "old"); putText(c, "new"); }, 8, "", {}},
        {"employee record", Insert, [](auto &c) { putText(c, "Employee"); putText(c, "E1"); putText(c, "secret"); }, 19, "Employee", {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        WWWconnection c;
        receiveBody(c, test.body, test.read);
        const ZelboException record = failureRecord(c, test.code, 1234);
        EXPECT_EQ(record.transDate, 1234);
        EXPECT_EQ(record.command, test.code);
        EXPECT_EQ(record.errMsg, test.errMsg);
        EXPECT_EQ(record.errBuf, test.errBuf);
    }
}

TEST(FailureRecord, LeadingTextStopsAtTheEndOfTheBody) {
    WWWconnection c;
    std::memcpy(c.input.get(), "ABCD\0", 5);
    // With inputLength 2, the text stops at "AB" though no terminating zero comes within the body.
    c.inputLength = 2;  // the rest of the buffer is not part of the body
    c.inputPosition = 2;
    EXPECT_EQ(failureRecord(c, Get, 0).errMsg, "AB");
}
