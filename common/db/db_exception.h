#pragma once
// The one error type of the database layer: a failed statement, a write
// refused after a rollback, or a cursor used without a current record.
#include <stdexcept>
#include <string>

class dbException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
