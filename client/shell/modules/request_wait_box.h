#pragma once
// The wait box of a request that has waited a while for the server: a small
// box with "取消" over every window of the program, so that no window acts
// on input while its request waits; the event loop runs meanwhile (repaints,
// timers). 取消 gives the request up: a lost connection.
#include <QString>

// Makes every later request of the program open this box when it waits.
void useRequestWaitBox();

QString requestWaitText();
// The box of a login that waits long: the server may be serving its most
// clients (6 at once), and 取消 ends the wait.
QString loginWaitText();
