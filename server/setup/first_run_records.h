#pragma once
// The records a server needs before its first client: the administrator
// "ADMIN", the ServerSetup record and the default label settings.
#include <cstdint>
#include <string>

class zelboDatabase;

// The administrator's first password unless the operator configures another.
inline constexpr const char *defaultAdminPassword = "KTRVO";
// Every right: bits 0 to 16 of the four rights sets.
inline constexpr std::int32_t allRights = 0x1FFFF;

// When no ServerSetup record exists (first run): stores ServerSetup
// 8001 / automatic start / 25 / 6 and, unless an employee "ADMIN" exists
// already, the administrator with every right and the given password
// (hashed). Independently, stores the default BarcodeSetup when there is
// none. True when it was the first run.
//
// Runs inside the caller's exclusive transaction (taken here when the
// caller has not yet); the caller commits.
bool createFirstRunRecords(zelboDatabase &database, const std::string &adminPassword = defaultAdminPassword);
