#pragma once
// The number by which the server can tie an employee to one computer: the
// first 8 hex digits of the machine id, as a non-negative int32 (a negative
// value is negated). 0 when the file is missing or does not start with 8 hex
// digits.
#include <cstdint>
#include <filesystem>

std::int32_t computerIdentity(const std::filesystem::path &machineIdFile = "/etc/machine-id");
