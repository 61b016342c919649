#pragma once
// Saves in doubt whose windows were closed while the server could not be
// reached (DoubtfulSave::leaving keeps them). They outlive their windows:
// after the next successful login of the program's connection (the
// reconnect, the poll, any save) the server is asked by each one's mark,
// the list window it was saved from, if still open, shows what the server
// holds, and the employee is told the same as the window would have said:
// stored (its number, and any change or cancel since), or not stored. One
// settling never runs inside another: a doubt leaves the queue before it is
// asked about and goes back to its front when the connection fails.
#include <QString>

#include <functional>
#include <string>

class QWidget;
class WWWconnection;

struct PendingDoubt {
    std::string mark;   // the mark the save in doubt carried
    QString found;      // told when it went in (doubtful_save.h: storedText)
    QString changed;    // ... and was changed since
    QString cancelled;  // ... and was cancelled or deleted since
    QString notStored;  // told when it did not
    std::function<void()> refresh;  // the list window concerned, when still open
};

void keepPendingDoubt(PendingDoubt doubt);
bool hasPendingDoubts();
// Asks for every doubt kept, over `connection` (connected), and tells the
// employee (owner `owner`) about each. A doubt the connection failed for is
// kept for later, silently; false then.
bool settlePendingDoubts(WWWconnection &connection, QWidget *owner);
// Forgets them all (the main window closes: the session ends).
void forgetPendingDoubts();
