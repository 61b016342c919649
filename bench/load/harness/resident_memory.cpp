/*
 * Reads this process's resident memory from the kernel's status text: the whole file is read into
 * a string, then the VmRSS and VmHWM lines are each looked up by fieldKiB, and both must parse for
 * a result.
 */
#include "bench/load/harness/resident_memory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The number of kB after "<name>:" on a line of its own.
std::optional<std::int64_t> fieldKiB(std::string_view status, std::string_view name) {
    // Walks the text line by line; the first line that starts with the name and a colon decides
    // the result, so a later line of the same name is never looked at.
    for (std::size_t at = 0; at < status.size();) {
        std::size_t end = status.find('\n', at);
        if (end == std::string_view::npos) end = status.size();
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        std::int64_t value = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        // Only a number followed by exactly " kB" counts, e.g. "VmRSS:\t  1234 kB" gives 1234.
        if (error != std::errc() || std::string_view(rest, line.data() + line.size() - rest) != " kB") return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ResidentMemory> parseResidentMemory(std::string_view status) {
    const auto current = fieldKiB(status, "VmRSS");
    const auto peak = fieldKiB(status, "VmHWM");
    if (!current || !peak) return std::nullopt;
    return ResidentMemory{*current, *peak};
}

std::optional<ResidentMemory> readResidentMemory() {
    std::ifstream file("/proc/self/status");
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return parseResidentMemory(text.str());
}
