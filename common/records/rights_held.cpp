#include "common/records/rights_held.h"

#include "common/core/blank_text.h"

#include <string>

namespace {

// The id with its letters folded to ASCII lower case: full-width Latin
// letters (U+FF21-U+FF3A, U+FF41-U+FF5A, which Big5 carries) become their
// ASCII twins; every other byte stays.
std::string foldedLetters(std::string_view id) {
    std::string folded;
    for (std::size_t i = 0; i < id.size(); ++i) {
        char c = id[i];
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(id[i + k]); };
        if (i + 2 < id.size() && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0xA1 && byte(2) <= 0xBA) {
            c = static_cast<char>('A' + (byte(2) - 0xA1));
            i += 2;
        } else if (i + 2 < id.size() && byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x81 && byte(2) <= 0x9A) {
            c = static_cast<char>('a' + (byte(2) - 0x81));
            i += 2;
        }
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

}  // namespace

bool looksLikeAdministratorId(std::string_view id) {
    static const std::string folded = foldedLetters(administratorId);
    return foldedLetters(withoutSurroundingBlanks(id)) == folded;
}
