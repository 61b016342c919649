#pragma once
#include <stdexcept>

// Raised for any search condition outside the grammar or the table's
// whitelist; the List request then answers the table's empty reply.
class ConditionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
