/*
 * Provides the BIG5 collation for SQLite. The registered callback wraps the sized byte ranges that
 * SQLite passes into string_views and hands them to compareBig5, which tries to convert both texts
 * to Big5 before comparing bytes.
 */
#include "common/db/big5_collation.h"

#include "common/core/big5.h"
#include "common/db/db_exception.h"

#include <sqlite3.h>

#include <string>

namespace {

int compareBytes(std::string_view left, std::string_view right) {
    // string_view compares as unsigned char, which is what byte order means.
    const int result = left.compare(right);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The first argument is the user pointer, registered as null and unused. The sizes come separately
// because the texts are not terminated.
int collate(void *, int leftSize, const void *left, int rightSize, const void *right) {
    return compareBig5(std::string_view(static_cast<const char *>(left), static_cast<std::size_t>(leftSize)),
                       std::string_view(static_cast<const char *>(right), static_cast<std::size_t>(rightSize)));
}

}  // namespace

int compareBig5(std::string_view left, std::string_view right) {
    std::string leftBig5, rightBig5;
    const bool leftConverts = tryUtf8ToBig5(left, leftBig5);
    const bool rightConverts = tryUtf8ToBig5(right, rightBig5);
    if (leftConverts && rightConverts) return compareBytes(leftBig5, rightBig5);
    // When exactly one side converts, that side sorts first, which puts the text without a Big5
    // form after it.
    if (leftConverts != rightConverts) return leftConverts ? -1 : 1;
    return compareBytes(left, right);
}

void registerBig5Collation(sqlite3 *connection) {
    // No destroy callback is given, as the collation's user data is null.
    if (sqlite3_create_collation_v2(connection, "BIG5", SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK)
        throw dbException(std::string("cannot register BIG5 collation: ") + sqlite3_errmsg(connection));
}
