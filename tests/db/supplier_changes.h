#pragma once
// Changes of the durability tests: a supplier added the way a request adds
// it, the oids a child process answered, and a look at the database after a
// restart.
#include "common/db/zelbo_database.h"

#include <sys/types.h>

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

// A supplier added in a change of its own; its oid.
std::int32_t addSupplier(zelboDatabase &db, const std::string &name);
// The same, the way a request's change runs (on the writing thread when
// other changes are under way).
std::int32_t addSupplierAsRequest(zelboDatabase &db, const std::string &name);
// A change the way a request makes it: the oid it was given, or 0 when it
// was refused (at its beginning or at its commit).
std::int32_t answeredSupplier(zelboDatabase &db, const std::string &name);
// True when a read finds the supplier.
bool readSupplier(zelboDatabase &db, std::int32_t oid);

// Opens "QuilloNet" again as after a restart, expects it intact, with every
// supplier of `answered`; the number of suppliers it holds.
std::int64_t expectEveryAnswered(const std::vector<std::int32_t> &answered);

// A child process running `changes`, which answers the oid of each change
// it made on the pipe it is given, and the parent's end of that pipe.
struct AnsweringChild {
    pid_t pid;
    int answers;
};
AnsweringChild startAnsweringChild(void (*changes)(int answers));
// Reads answered oids into `answered` until the pipe ends or it holds `count`.
void readAnswers(int answers, std::vector<std::int32_t> &answered, std::size_t count = SIZE_MAX);
// Reads every answer until the child ends, and waits for it; its wait status.
int readAllAnswers(const AnsweringChild &child, std::vector<std::int32_t> &answered);
