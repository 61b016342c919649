#pragma once
// Whom an employee may manage: nobody hands out a right of their own
// employee window that they do not hold, and nobody changes or removes the
// record of an employee who holds a right they lack. Rights are compared
// bit by bit over all four sets, the bits no window shows included.
//
// ADMIN stands apart: it holds every right whatever its stored words say (an
// earlier employee dialog could cut them, and nobody could grant them back),
// so it manages everyone; only ADMIN changes ADMIN, the record keeps its id,
// no other record takes that id or one that reads as it, and it is never
// removed.
// The server enforces it; the employee dialog checks it first to say why.
#include "common/records/master_records.h"

#include <string_view>

inline constexpr std::string_view administratorId = "ADMIN";

inline bool isAdministrator(const Employee &employee) { return employee.id == administratorId; }

// True for an id (UTF-8) that reads as ADMIN's: "ADMIN" in any letter case,
// in compatibility forms (full-width letters and digits), with blanks around
// it, or in letters of any script that look like its own ("admin",
// " ADMIN", "ＡＤＭ１Ｎ", Greek "ΑDΜΙΝ"; by Unicode's confusables, so "ADM1N",
// "ADMlN" and "ADM|N" too), Cyrillic letters that Big5 carries as
// private-use characters included; ADMIN's own id too.
bool looksLikeAdministratorId(std::string_view id);

// True when `changed` would give an id that reads as ADMIN's to a record
// other than ADMIN's own (`stored` is null for a new employee).
inline bool takesAdministratorLookAlike(const Employee *stored, const Employee &changed) {
    return looksLikeAdministratorId(changed.id) && !(stored && isAdministrator(*stored));
}

// The employee with the rights it acts with: ADMIN's four words hold every bit.
inline Employee withRightsInForce(Employee employee) {
    if (isAdministrator(employee)) {
        employee.permission = ~0;
        employee.insertPermission = ~0;
        employee.updatePermission = ~0;
        employee.deletePermission = ~0;
    }
    return employee;
}

inline bool holdsEveryRightOf(const Employee &actor, const Employee &other) {
    const Employee held = withRightsInForce(actor);
    const auto within = [](std::int32_t mine, std::int32_t asked) { return (asked & ~mine) == 0; };
    return within(held.permission, other.permission) && within(held.insertPermission, other.insertPermission) &&
           within(held.updatePermission, other.updatePermission) &&
           within(held.deletePermission, other.deletePermission);
}

// Whether `actor` may store `changed` in place of `stored` (null for a new
// employee).
inline bool mayStoreEmployee(const Employee &actor, const Employee *stored, const Employee &changed) {
    if (takesAdministratorLookAlike(stored, changed)) return false;
    if (!stored) return holdsEveryRightOf(actor, changed);
    if (isAdministrator(*stored)) return isAdministrator(actor) && isAdministrator(changed);
    return holdsEveryRightOf(actor, *stored) && holdsEveryRightOf(actor, changed);
}

inline bool mayRemoveEmployee(const Employee &actor, const Employee &stored) {
    return !isAdministrator(stored) && holdsEveryRightOf(actor, stored);
}
