#pragma once
// `like` patterns of the client ('%' any run, '_' one character) as SQLite
// GLOB patterns: GLOB compares exact characters, so the match stays
// case-sensitive and takes a Chinese character as one character.
#include <string>
#include <string_view>

std::string likeToGlob(std::string_view likePattern);
