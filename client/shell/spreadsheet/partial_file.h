#pragma once
#include <functional>
#include <string>

// Writes `path` through a partial file beside it ("<path>.saving") that is
// renamed over `path` once `write` has finished, so a failed write leaves any
// earlier file as it was. `write` gets the partial file's name; its
// SpreadsheetError, or a failed rename, is thrown on after the partial file
// is removed.
void writeThroughPartialFile(const std::string &path, const std::function<void(const std::string &partial)> &write);
