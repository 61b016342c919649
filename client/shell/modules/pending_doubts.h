#pragma once
// Saves in doubt whose windows were closed while the server could not be
// reached (DoubtfulSave::leaving keeps them). They outlive their windows:
// after the next successful login of the program's connection (the
// reconnect, the poll, any save) each is looked for, the list window it was
// saved from, if still open, shows what the server holds, and the employee
// is told the same as the window would have said: stored, stored and
// cancelled since (its number), or which documents another employee saved
// that may be it. One settling never runs inside another: a doubt leaves
// the queue before it is looked for and goes back to its front when the
// connection fails.
#include "client/shell/modules/doubt_finding.h"

#include <QString>

#include <functional>

class QWidget;
class WWWconnection;

struct PendingDoubt {
    // Whether the save went in; owns everything it reads, since it runs
    // after the window is gone. May throw ConnectionLost.
    std::function<DoubtFinding(WWWconnection &)> wentIn;
    QString found;      // told when it went in
    QString notStored;  // told when it did not
    std::function<void()> refresh;  // the list window concerned, when still open
    QString cancelled;  // told when it went in and was cancelled since (describeFinding)
    QString uncertain;  // told when another employee saved what may be it (describeFinding)
};

void keepPendingDoubt(PendingDoubt doubt);
bool hasPendingDoubts();
// Looks for every doubt kept, over `connection` (connected), and tells the
// employee (owner `owner`) about each. A doubt the connection failed for is
// kept for later, silently; false then.
bool settlePendingDoubts(WWWconnection &connection, QWidget *owner);
// Forgets them all (the main window closes: the session ends).
void forgetPendingDoubts();
