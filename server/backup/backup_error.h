#pragma once
// A backup or restore step that failed; the text says which file and why.
#include <stdexcept>

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
