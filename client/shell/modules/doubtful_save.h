#pragma once
// A save whose reply may be lost, as every window that stores something
// runs it. The save begins by logging in again when an earlier request lost
// the connection. When the connection is lost while the request goes out,
// the client logs in again and asks the server whether the save went in
// after all (the reply may have been lost after the server committed); the
// employee is told which, and whether it has been cancelled since. Where
// another employee has saved what may be it, the employee is asked whether
// to store again (doubt_finding.h); no is the default. A save still in doubt (the server could not be
// reached) is settled before the next one is sent, so nothing is stored twice;
// when it went in, what the window holds by then may have been edited, and
// the employee is told when those edits were not stored. Saves in doubt of
// windows closed meanwhile (pending_doubts.h) are settled first too.
//
// A window closed while its save is in doubt never says it was not saved:
// its close asks `leaving` first, which settles the doubt when the server
// can be reached, and otherwise says the save may have gone in and, when
// the employee leaves, keeps the doubt for after the next login.
//
//     DoubtfulSave saving(this, *connection, documentDoubtTexts());
//     const SaveStep step = saving.save(noteNewest, [&] { reply = insert(...); }, [&](WWWconnection &c) {
//         return lookFor(c);  // a DoubtFinding, or true: the save went in
//     }, [&](WWWconnection &c) { return storedHoldsWindow(c); });
#include "client/shell/modules/doubt_finding.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class WWWconnection;

enum class SaveStep {
    answered,     // the request ran: the caller reads the server's answer
    again,        // nothing is known to be stored: the window comes back
    foundStored,  // the save went in before the connection was lost
};

// What the employee is told about a save in doubt.
struct DoubtTexts {
    QString found;      // it went in (empty: the lookup has said what it found)
    QString notStored;  // it did not: save again
    QString unsettled;  // the server could not be reached to find out
    // Added to `found` when the window was edited after the save in doubt.
    QString editsNotStored;
    // The window closes while the server cannot be reached: it may have
    // gone in and is looked for later (a question: leave?).
    QString leaveUnsettled;
    // The looking later: it went in, or it did not.
    QString laterFound;
    QString laterNotStored;
    // It went in and was cancelled since (%1 its number, %2 who cancelled
    // it), told at once or later.
    QString cancelled;
    QString laterCancelled;
    // Another employee saved what may be it (%1 each, one a line): a
    // question whether to store again, or later a notice.
    QString uncertain;
    QString laterUncertain;
};
DoubtTexts documentDoubtTexts();
DoubtTexts recordDoubtTexts();

// How a window whose save may be in doubt closes.
enum class Leaving {
    asUsual,      // nothing in doubt (or found not stored): ask as usual about unsaved input
    stay,         // the employee keeps the window open
    leave,        // it closes without asking again
    foundStored,  // it closes; the save went in: the list shows what is stored
};

class DoubtfulSave {
public:
    // Whether the save went in; runs connected, may throw ConnectionLost.
    using Lookup = std::function<DoubtFinding(WWWconnection &)>;
    // Whether what is stored holds what the window holds now; the same.
    using Holds = std::function<bool(WWWconnection &)>;

    DoubtfulSave(QWidget *owner, WWWconnection &connection, DoubtTexts texts);

    // `prepare` runs first and may send requests of its own (nothing is in
    // doubt while it runs), then `send`; after a connection lost from then
    // on, `lookup` tells whether the save went in. When an earlier save in
    // doubt is found stored instead, `holdsWindow` (when given) tells whether
    // what is stored also holds what the window holds now, that is whether
    // nothing was edited since. When the employee chose to store again,
    // `save` goes on to send right away, a lookup after a loss brings the
    // window back.
    SaveStep save(const std::function<void()> &prepare, const std::function<void()> &send, const Lookup &lookup,
                  const Holds &holdsWindow = {});

    // The window is about to close. With a save in doubt: settled when the
    // server can be reached (the employee is told when it went in);
    // otherwise asked whether to leave, and on yes the doubt is kept by the
    // program (pending_doubts.h) with `refresh` for the list concerned. The
    // lookup given to `save` then runs after the window is gone: it must
    // own everything it reads. `alsoLeaving`, when given, is asked after
    // that yes (what else closing loses); no keeps the window and its doubt.
    Leaving leaving(const Holds &holdsWindow, std::function<void()> refresh,
                    const std::function<bool()> &alsoLeaving = {});

    // A save that runs many requests of its own (the stock take's run of
    // adjustments) and caught the loss itself: `lookup` is then in doubt.
    void doubt(Lookup lookup) { inDoubt_ = std::move(lookup); }
    // A save in doubt is settled now when the server can be reached (the
    // employee is told); true when nothing is in doubt any more.
    bool settled();

private:
    // Logs in again when the connection is down and looks for the save in
    // doubt; true when the doubt is settled, `found_` saying which way.
    bool settleDoubt(const Holds &holdsWindow);

    QWidget *owner_;
    WWWconnection &connection_;
    DoubtTexts texts_;
    std::optional<Lookup> inDoubt_;
    bool found_ = false;
    // The employee chose to store again what may have been stored.
    bool storeAgain_ = false;
};
