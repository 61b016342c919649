#pragma once
// A temporary folder that a fuzz target works in for the whole run; it
// becomes the current folder (the server's database and the files the
// targets write go there) and is removed at exit.
#include <filesystem>

// Creates the folder once and makes it current; later calls return it.
const std::filesystem::path &scratchFolder();
