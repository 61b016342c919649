#pragma once
// Texts of the main window that depend on the login.
#include <QString>

#include <cstdint>
#include <string>

QString mainCaption();  // the caption with the protocol version
QString loggedOutStatus();
// Status panel 0 of a logged-in employee; `branchName` of the home branch,
// "所有" for an employee without one.
QString employeeStatus(const std::string &employeeName, const std::string &branchName);
QString newMessagesNotice(std::int32_t count);
