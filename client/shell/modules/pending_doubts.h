#pragma once
// Saves in doubt whose windows were closed while the server could not be
// reached. They outlive their windows: after the next successful login of
// the program's connection (the reconnect, the poll, any save) each is
// looked for, the employee is told whether it went in, and the list window
// it was saved from, if still open, shows what the server holds.
#include <QString>

#include <functional>

class QWidget;
class WWWconnection;

struct PendingDoubt {
    // Whether the save went in; owns everything it reads, since it runs
    // after the window is gone. May throw ConnectionLost.
    std::function<bool(WWWconnection &)> wentIn;
    QString found;      // told when it went in
    QString notStored;  // told when it did not
    std::function<void()> refresh;  // the list window concerned, when still open
};

void keepPendingDoubt(PendingDoubt doubt);
bool hasPendingDoubts();
// Looks for every doubt kept, over `connection` (connected), and tells the
// employee (owner `owner`) about each. A doubt the connection failed for is
// kept for later, silently; false then.
bool settlePendingDoubts(WWWconnection &connection, QWidget *owner);
// Forgets them all (the main window closes: the session ends).
void forgetPendingDoubts();
