/*
 * Checks a compound file for truncation from its bytes alone. It reads the sector size from the
 * header, then gathers the allocation table's sector numbers from the header slots and any chain
 * of extra slot sectors. It then scans each table sector and fails on any entry in use for a
 * sector beyond the file's end.
 */
#include "client/shell/spreadsheet/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t freeSector = 0xFFFFFFFF;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::size_t headerFatSlots = 109;

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);  // little-endian, as the format and this machine
    return value;
}

} // namespace

bool compoundFileIsWhole(std::string_view bytes) {
    if (bytes.size() < 512) return false;
    std::uint16_t shift = 0;
    std::memcpy(&shift, bytes.data() + 0x1E, sizeof shift);
    // Only 512-byte and 4096-byte sectors are accepted.
    if (shift != 9 && shift != 12) return false;
    const std::size_t sectorSize = std::size_t(1) << shift;
    if (bytes.size() < sectorSize) return false;
    // Sector n lies after the header, at (n + 1) sectors; a last sector
    // some writers leave short still counts.
    const std::size_t sectors = (bytes.size() - sectorSize + sectorSize - 1) / sectorSize;
    const auto sectorAt = [&](std::uint32_t sector) { return (std::size_t(sector) + 1) * sectorSize; };
    const std::size_t slotsPerSector = sectorSize / 4;

    // Where the allocation table lies: the header's slots, then the chain of
    // further slot sectors of a large file.
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t fatCount = readU32(bytes, 0x2C);
    for (std::size_t slot = 0; slot < headerFatSlots && fatSectors.size() < fatCount; ++slot)
        fatSectors.push_back(readU32(bytes, 0x4C + 4 * slot));
    std::uint32_t moreSlots = readU32(bytes, 0x44);
    for (std::size_t hops = 0; fatSectors.size() < fatCount && moreSlots != endOfChain && moreSlots != freeSector;
         ++hops) {
        // The hops > sectors test stops a chain that loops back on itself.
        if (moreSlots >= sectors || hops > sectors) return false;
        const std::size_t at = sectorAt(moreSlots);
        if (at + sectorSize > bytes.size()) return false;
        // The last slot of each chain sector holds the next chain sector's number, not a table
        // sector, so it is skipped here.
        for (std::size_t slot = 0; slot + 1 < slotsPerSector && fatSectors.size() < fatCount; ++slot)
            fatSectors.push_back(readU32(bytes, at + 4 * slot));
        moreSlots = readU32(bytes, at + 4 * (slotsPerSector - 1));
    }
    if (fatSectors.size() < fatCount) return false;

    for (std::size_t index = 0; index < fatSectors.size(); ++index) {
        const std::uint32_t fatSector = fatSectors[index];
        if (fatSector >= sectors) return false;
        const std::size_t at = sectorAt(fatSector);
        const std::size_t available = std::min(sectorSize, bytes.size() - at);
        for (std::size_t entry = 0; entry < available / 4; ++entry) {
            // Entry e of table sector i describes sector i * slotsPerSector + e. With 512-byte
            // sectors, entry 5 of the second table sector covers sector 133.
            const std::size_t sector = index * slotsPerSector + entry;
            if (sector >= sectors && readU32(bytes, at + 4 * entry) != freeSector) return false;
        }
    }
    return true;
}
