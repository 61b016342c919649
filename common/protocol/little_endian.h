/*
 * Stores and loads unsigned integers lowest byte first, whatever the host's byte order; for the
 * same type the two templates undo each other.
 */
#pragma once
// Byte order of the wire: little-endian whatever the host is.
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename Unsigned>
void storeLittleEndian(unsigned char *bytes, Unsigned value) {
    static_assert(std::is_unsigned_v<Unsigned>);
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

template <typename Unsigned>
Unsigned loadLittleEndian(const unsigned char *bytes) {
    static_assert(std::is_unsigned_v<Unsigned>);
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        value |= static_cast<Unsigned>(static_cast<Unsigned>(bytes[i]) << (8 * i));
    return value;
}
