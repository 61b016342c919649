#pragma once
// A database "QuilloNet" in a fresh temporary working folder, for the
// benchmarks that time the server's work without the network. The process
// works in that folder while the object lives; the folder is removed after.
#include "common/db/zelbo_database.h"

#include <filesystem>
#include <string>

class ScratchDatabase {
public:
    // `tag` names the folder (quillo-bench-<tag>-XXXXXX); throws when it
    // cannot be made.
    explicit ScratchDatabase(const std::string &tag);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    // Opens the database (schema installers registered beforehand apply);
    // false, with the reason on standard error, when it cannot.
    bool open();
    zelboDatabase &database() { return database_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    zelboDatabase database_;
};
