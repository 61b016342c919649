#pragma once
// Names of the backup archives and of the further volumes of a manual backup.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

enum class ArchiveKind {
    daily,    // "<name><n>.qbk"
    atClose,  // "<name><n>T.qbk", made when the server program closes
};

// "QuilloNet3.qbk" or "QuilloNet3T.qbk".
std::string archiveFileName(std::string_view databaseName, int number, ArchiveKind kind);

// The archive's file name up to and including its first "."; the whole file
// name when it has none. Only the last path component counts, so a dot in a
// folder name never cuts the base short.
std::filesystem::path volumeBase(const std::filesystem::path &archive);

// Further volume `number` (2, 3, ...): the base followed by the number in
// three digits, "QuilloNet.002".
std::filesystem::path volumeFileName(const std::filesystem::path &base, int number);
