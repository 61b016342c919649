/*
 * Makes save marks from 16 bytes of kernel randomness written as 32 lowercase hex digits, and
 * checks a text for exactly that shape.
 */
#include "common/protocol/save_mark.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <stdexcept>

std::string freshSaveMark() {
    std::array<unsigned char, 16> bits{};
    std::size_t filled = 0;
    while (filled < bits.size()) {
        const ssize_t got = getrandom(bits.data() + filled, bits.size() - filled, 0);
        if (got < 0) {
            // An interrupted call is retried; getrandom may also deliver fewer bytes than asked,
            // so the loop resumes at `filled`.
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bits for a save mark");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string mark;
    mark.reserve(32);
    for (unsigned char byte : bits) {
        // High nibble first: byte 0xa7 becomes "a7".
        mark += digits[byte >> 4];
        mark += digits[byte & 0x0f];
    }
    return mark;
}

bool isSaveMark(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
