#pragma once
// Runs a piece of work inside the database's exclusive transaction and
// commits; when the work throws, everything it wrote is rolled back and the
// lock is released before the exception goes on, so no request is left
// waiting for a lock nobody will release.
#include "common/db/zelbo_database.h"

#include <utility>

template <class Work>
decltype(auto) inExclusiveTransaction(zelboDatabase &database, Work &&work) {
    database.beginExclusive();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            std::forward<Work>(work)();
            database.commit();
        } else {
            auto result = std::forward<Work>(work)();
            database.commit();
            return result;
        }
    } catch (...) {
        if (database.holdsExclusive()) {
            database.rollback();
            database.commit();
        }
        throw;
    }
}
