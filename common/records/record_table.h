#pragma once
// How a record struct maps onto its table: RecordTable<T> names the table,
// lists the stored columns (member pointers, in stored order; `oid` is the
// key and not listed), the child tables that hold its arrays, and indexes.
#include <concepts>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

template <class Record, class Member>
struct Column {
    const char *name;
    Member Record::*member;
};
// Spelt out for compilers without deduction for aggregates (clang before 17).
template <class Record, class Member>
Column(const char *, Member Record::*) -> Column<Record, Member>;

// An array of child rows, stored in the child's own table with the owner's
// oid in `ownerColumn` and the array index in "position".
template <class Record, class Child>
struct ChildRows {
    const char *ownerColumn;
    std::vector<Child> Record::*member;
};
template <class Record, class Child>
ChildRows(const char *, std::vector<Child> Record::*) -> ChildRows<Record, Child>;

struct IndexSpec {
    std::vector<std::string> columns;
    bool unique = false;
};

template <class T>
struct RecordTable;

template <class T>
concept HasOid = requires(T record) {
    { record.oid } -> std::same_as<std::int32_t &>;
};

// Tables without arrays or indexes need not declare them.
template <class T>
constexpr auto recordChildren() {
    if constexpr (requires { RecordTable<T>::children; }) return RecordTable<T>::children;
    else return std::tuple<>{};
}

template <class T>
std::vector<IndexSpec> recordIndexes() {
    if constexpr (requires { RecordTable<T>::indexes(); }) return RecordTable<T>::indexes();
    else return {};
}
