/*
 * Copies text through while escaping as \xHH every ASCII control character and DEL. C1 controls,
 * which UTF-8 encodes as C2 80 to C2 9F, are escaped by their second byte. Any byte that does not
 * begin a valid UTF-8 sequence is escaped on its own. Valid sequences are copied whole.
 */
#include "server/session/printable_text.h"

#include <cstdio>

namespace {

void appendEscape(std::string &out, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", value);
    out += escape;
}

// Length of the valid UTF-8 sequence starting at `at`, or 0.
size_t utf8SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // Lead bytes C0, C1, F5 and above, and continuation bytes never start a valid sequence; length
    // 0 covers all of them.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;
    if (lead == 0xED && byte(at + 1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;
    if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0;
    return length;
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) appendEscape(out, c);
            else out += static_cast<char>(c);
            ++at;
            continue;
        }
        const size_t length = utf8SequenceLength(text, at);
        // Only the lead byte is escaped and scanning resumes at the next byte, so FF 41 comes out
        // as \xFF followed by A.
        if (length == 0) {
            appendEscape(out, c);
            ++at;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // For example, C2 85 becomes \x85.
            appendEscape(out, static_cast<unsigned char>(text[at + 1]));  // U+0080..U+009F
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}
