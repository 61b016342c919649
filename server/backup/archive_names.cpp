/*
 * Builds archive and volume names by plain string concatenation, without checking the inputs.
 */
#include "server/backup/archive_names.h"

#include <cstdio>

std::string archiveFileName(std::string_view databaseName, int number, ArchiveKind kind) {
    std::string name(databaseName);
    name += std::to_string(number);
    name += kind == ArchiveKind::atClose ? "T.qbk" : ".qbk";
    return name;
}

std::filesystem::path volumeBase(const std::filesystem::path &archive) {
    const std::string fileName = archive.filename().string();
    const auto dot = fileName.find('.');
    // For "QuilloNet3T.qbk" the base is "QuilloNet3T.", so volume 2 becomes "QuilloNet3T.002".
    const std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot + 1);
    return archive.parent_path() / base;
}

std::filesystem::path volumeFileName(const std::filesystem::path &base, int number) {
    char digits[16];
    // %03d pads to at least three digits; volume 1000 gives four.
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::filesystem::path name = base;
    name += digits;
    return name;
}
