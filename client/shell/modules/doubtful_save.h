#pragma once
// A save whose reply may be lost, as every window that stores something
// runs it. The save begins by logging in again when an earlier request lost
// the connection, and its write carries a mark made fresh for this attempt
// (client/shell/session/save_marks.h). When the connection is lost after the
// server took the mark, the client logs in again and asks the server by that
// mark whether the write went in: the answer is exact whatever other tills
// stored, changed or cancelled meanwhile, and nobody is asked. Stored: the
// employee is told its number and any change or cancel made since, and by
// whom, and the caller shows what the server holds now (found().oid); not
// stored: save again. When the mark itself got no answer, the write never
// left: nothing is in doubt.
//
// A save still in doubt (the server could not be reached) is settled before
// the next one is sent, so nothing is stored twice; when it went in, an edit
// made in the window since (it no longer holds what that save sent) is said
// to be unsaved. Saves in doubt of windows closed meanwhile
// (pending_doubts.h) are settled first too.
//
// A window closed while its save is in doubt never says it was not saved:
// its close asks `leaving` first, which settles the doubt when the server
// can be reached, and otherwise says the save may have gone in and, when
// the employee leaves, keeps the doubt for after the next login.
//
//     DoubtfulSave saving(this, *connection, documentDoubtTexts());
//     const SaveStep step = saving.save([&] { reply = insert(...); }, [&, sent] { return windowNow() == sent; });
#include "common/protocol/save_mark.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class WWWconnection;

enum class SaveStep {
    answered,     // the request ran: the caller reads the server's answer
    again,        // nothing is stored: the window comes back
    foundStored,  // the save went in before the connection was lost
};

// What the employee is told about a save in doubt. In the texts of a save
// found stored %1 is its number (", 編號 N", empty when it has none) and %2
// who changed or cancelled it since.
struct DoubtTexts {
    QString found;      // it went in, untouched since
    QString changed;    // it went in and was changed since
    QString cancelled;  // it went in and was cancelled (a record: deleted) since
    QString notStored;  // it did not: save again
    QString unsettled;  // the server could not be reached to find out
    // Added when the window was edited after the save in doubt.
    QString editsNotStored;
    // The window closes while the server cannot be reached: it may have
    // gone in and is looked for later (a question: leave?).
    QString leaveUnsettled;
    // The looking later, after the window closed.
    QString laterFound;
    QString laterChanged;
    QString laterCancelled;
    QString laterNotStored;
};
DoubtTexts documentDoubtTexts();
DoubtTexts recordDoubtTexts();
// A delete or a cancel in doubt: `what` is "資料" or "單據", `done` "刪除"
// or "注銷".
DoubtTexts removalDoubtTexts(const QString &what, const QString &done);

// The text of a save found stored: `found`, `changed` or `cancelled` as the
// server says what happened to it since, with its number and who.
QString storedText(const SaveMarkFinding &finding, const QString &found, const QString &changed,
                   const QString &cancelled);

// How a window whose save may be in doubt closes.
enum class Leaving {
    asUsual,      // nothing in doubt (or found not stored): ask as usual about unsaved input
    stay,         // the employee keeps the window open
    leave,        // it closes without asking again
    foundStored,  // it closes; the save went in: the list shows what is stored
};

class DoubtfulSave {
public:
    // Whether the window holds now what the save in doubt sent (nothing
    // edited since). Runs without the server.
    using Holds = std::function<bool()>;

    DoubtfulSave(QWidget *owner, WWWconnection &connection, DoubtTexts texts);

    // Sends `send` with a fresh mark; `windowAsSent` is kept with the mark
    // while it is in doubt. `continued` goes with the mark of a document's
    // Update (save_marks.h).
    SaveStep save(const std::function<void()> &send, Holds windowAsSent = {},
                  std::vector<std::int32_t> continued = {});

    // What the server said of the save found stored (after foundStored, or
    // a close that found it stored).
    const SaveMarkFinding &found() const { return found_; }

    // The window is about to close. With a save in doubt: settled when the
    // server can be reached (the employee is told when it went in);
    // otherwise asked whether to leave, and on yes the doubt is kept by the
    // program (pending_doubts.h) with `refresh` for the list concerned.
    // `alsoLeaving`, when given, is asked after that yes (what else closing
    // loses); no keeps the window and its doubt.
    Leaving leaving(std::function<void()> refresh, const std::function<bool()> &alsoLeaving = {});

    // A save that runs many writes of its own (the stock take's run of
    // adjustments) and caught the loss of one: `mark` is then in doubt.
    void doubt(std::string mark, Holds windowAsSent = {});
    // A save in doubt is settled now when the server can be reached (the
    // employee is told); true when nothing is in doubt any more.
    bool settled();

private:
    // Logs in again when the connection is down and asks for the save in
    // doubt; true when the doubt is settled, `found_` saying which way.
    bool settleDoubt();

    QWidget *owner_;
    WWWconnection &connection_;
    DoubtTexts texts_;
    struct InDoubt {
        std::string mark;
        Holds windowAsSent;
    };
    std::optional<InDoubt> inDoubt_;
    SaveMarkFinding found_;
};
