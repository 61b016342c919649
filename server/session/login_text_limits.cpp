/*
 * Builds the too-long refusal texts from the current maxima, and picks the refusal that fits an
 * employee form.
 */
#include "server/session/login_text_limits.h"

#include "common/records/login_limits.h"

std::string passwordTooLongText() { return "密碼最多" + std::to_string(maxPasswordLength) + "個字."; }

std::string employeeIdTooLongText() { return "編號最多" + std::to_string(maxEmployeeIdLength) + "個字."; }

std::optional<std::string> employeeLoginRefusal(const Employee &form) {
    // The id is checked first, so a form whose id and password are both too long gets the id
    // refusal.
    if (!employeeIdFits(form.id)) return employeeIdTooLongText();
    if (!passwordFits(form.password)) return passwordTooLongText();
    return std::nullopt;
}
