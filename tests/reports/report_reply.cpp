/*
 * Reads a report reply from front to back with a single cursor. text takes a NUL-ended Big5 string
 * and returns it as UTF-8, int32 takes four little-endian bytes, and float32 reuses those same
 * bits. field and rows render each value through int32Field or float32Field, so parsed rows
 * compare directly with rows written by hand.
 */
#include "tests/reports/report_reply.h"

#include "common/core/big5.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

void ReplyReader::need(std::size_t n) const {
    if (remaining() < n) throw std::runtime_error("the reply ends inside a field");
}

std::string ReplyReader::text() {
    const std::size_t end = body_.find('\0', position_);
    if (end == std::string::npos) throw std::runtime_error("a text of the reply has no NUL");
    const std::string big5 = body_.substr(position_, end - position_);
    position_ = end + 1;
    return big5ToUtf8(big5);
}

std::int32_t ReplyReader::int32() {
    need(4);
    std::uint32_t bits = 0;
    // The value is built from the last byte down, so the bytes 02 01 00 00 give 0x0102, which is
    // 258.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(body_[position_ + i]);
    position_ += 4;
    return static_cast<std::int32_t>(bits);
}

float ReplyReader::float32() {
    const std::uint32_t bits = static_cast<std::uint32_t>(int32());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ReplyReader::field(char kind) {
    switch (kind) {
    case 't': return text();
    case 'i': return int32Field(int32());
    case 'f': return float32Field(float32());
    default: throw std::logic_error("unknown field kind");
    }
}

std::vector<Row> ReplyReader::rows(std::string_view layout) {
    std::vector<Row> rows;
    for (;;) {
        std::string first = field(layout[0]);
        // An int32 end mark is formatted as "#0", so it is compared in that form.
        if (first.empty() || first == int32Field(0)) return rows;
        Row row{std::move(first)};
        for (char kind : layout.substr(1)) row.push_back(field(kind));
        rows.push_back(std::move(row));
    }
}

Row ReplyReader::texts(std::size_t count) {
    Row row;
    for (std::size_t i = 0; i < count; ++i) row.push_back(text());
    return row;
}

std::string int32Field(std::int32_t value) { return "#" + std::to_string(value); }

std::string float32Field(float value) {
    char buffer[32];
    // Nine significant digits are enough for any float to print back to the same value; 52.5f
    // prints as "~52.5".
    std::snprintf(buffer, sizeof buffer, "~%.9g", static_cast<double>(value));
    return buffer;
}
