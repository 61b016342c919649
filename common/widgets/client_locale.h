#pragma once
// Dates and numbers follow the system's locale. A machine with no locale set
// ("C") would show dates as "13 Dec 2026" in columns sized for the Taiwan
// short format "2026/12/13"; there the program takes zh_TW instead.

// Call once after the QApplication exists.
void useClientLocale();
