#pragma once
// Resident memory of this process, as the kernel reports it in
// /proc/self/status: VmRSS now and VmHWM, its peak so far.
#include <cstdint>
#include <optional>
#include <string_view>

struct ResidentMemory {
    std::int64_t currentKiB = 0;
    std::int64_t peakKiB = 0;
};

// Nothing when the file cannot be read or lacks the two lines.
std::optional<ResidentMemory> readResidentMemory();
// The same from the text of a status file.
std::optional<ResidentMemory> parseResidentMemory(std::string_view status);
