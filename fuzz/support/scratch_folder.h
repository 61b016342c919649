#pragma once
// A temporary folder that a fuzz target works in for the whole run; it
// becomes the current folder (the server's database and the files the
// targets write go there) and is removed at exit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Creates the folder once and makes it current; later calls return it.
const std::filesystem::path &scratchFolder();

// Writes the fuzzer's bytes to the file `name` in the scratch folder and
// returns its path.
std::filesystem::path writeInputFile(const std::string &name, const std::uint8_t *data, std::size_t size);
