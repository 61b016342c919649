#pragma once
// Date and time as the server window's login grid and log show them.
#include <string>

#include "common/core/date_time.h"

// "YYYY/MM/DD HH:MM:SS" in local time; empty for an unset date.
std::string dateTimeText(dbDateTime date);
