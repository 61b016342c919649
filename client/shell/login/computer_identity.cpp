/*
 * Reads the first 8 characters of the machine id file as one hex number and maps it to a
 * non-negative int32.
 */
#include "client/shell/login/computer_identity.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <string>

std::int32_t computerIdentity(const std::filesystem::path &machineIdFile) {
    std::ifstream in(machineIdFile);
    std::string digits(8, '\0');
    // A missing file, or one shorter than 8 characters, gives 0.
    if (!in.read(digits.data(), 8)) return 0;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + 8, value, 16);
    if (error != std::errc() || end != digits.data() + 8) return 0;
    const auto signedValue = static_cast<std::int32_t>(value);
    // Example: "ffffffff" parses to 0xFFFFFFFF, which is -1 as an int32 and is returned as 1.
    if (signedValue >= 0) return signedValue;
    // The one value without a positive counterpart keeps a number of its own.
    if (signedValue == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
    return -signedValue;
}
