#pragma once
// Runs the reference tools (zint, zbarimg) without a shell.
#include <optional>
#include <string>
#include <vector>

// True when `program` is an executable somewhere on PATH.
bool toolAvailable(const std::string &program);

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output
};

ToolResult runTool(const std::vector<std::string> &arguments);
