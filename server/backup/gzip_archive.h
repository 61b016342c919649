#pragma once
// The archive format: one gzip stream (RFC 1952) holding one file, so an
// operator can recover an archive by hand with `gzip -dc`.
#include "server/backup/archive_volumes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

using ProgressHook = std::function<void(int percent)>;

// Compresses the file into the writer as one gzip member named `memberName`
// (the stamp goes into the header's time field). Throws BackupError.
void writeGzipArchive(const std::filesystem::path &source, const std::string &memberName,
                      std::int64_t stamp, VolumeWriter &target, const ProgressHook &progress = {});

// Inflates the archive into the file. Throws BackupError unless the archive
// is one whole gzip member whose checksum and length match what it holds,
// with nothing after it.
void readGzipArchive(VolumeReader &source, AtomicFile &target);
