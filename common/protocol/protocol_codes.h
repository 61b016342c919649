#pragma once
// The numbers both programs agree on: command codes, reply statuses and the
// protocol version the client must announce at login.
#include <cstdint>

constexpr std::int32_t protocolVersion = 11;

// Opens every request. The server's request table has one slot per code.
enum RequestCode : std::int32_t {
    SendClient = 0,
    Login = 1,
    SendBackup = 2,
    ChangePassword = 3,
    SaveMark = 4,  // save_mark.h
    Get = 5,
    Insert = 6,
    Update = 7,
    Delete = 8,
    List = 9,
    Report = 10,
    Logout = 11,
};

constexpr int requestSlotCount = 12;

// Opens most replies; a value of 0 or more in its place is an object identity.
enum ReplyStatus : std::int32_t {
    Ok = -1,
    Refused = -2,
    VersionMismatch = -3,
    NotFound = -4,
};

// Requests sent as the bare code; every other request carries a framed body.
constexpr bool requestHasBody(std::int32_t code) {
    return code != SendClient && code != SendBackup && code != Logout;
}
