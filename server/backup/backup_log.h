#pragma once
// Where backup and restore report: a sink the caller gives, or the server log.
#include <functional>
#include <string>

using LogSink = std::function<void(const std::string &line)>;

void writeBackupLog(const LogSink &sink, const std::string &line);
