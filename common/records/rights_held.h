#pragma once
// Whom an employee may manage: nobody hands out a right of their own
// employee window that they do not hold, and nobody changes or removes the
// record of an employee who holds a right they lack. Rights are compared
// bit by bit over all four sets, the bits no window shows included, so
// ADMIN (who holds every bit) manages everyone and nobody else manages ADMIN.
// The server enforces it; the employee dialog checks it first to say why.
#include "common/records/master_records.h"

inline bool holdsEveryRightOf(const Employee &actor, const Employee &other) {
    const auto within = [](std::int32_t held, std::int32_t asked) { return (asked & ~held) == 0; };
    return within(actor.permission, other.permission) && within(actor.insertPermission, other.insertPermission) &&
           within(actor.updatePermission, other.updatePermission) &&
           within(actor.deletePermission, other.deletePermission);
}
