#pragma once
// The save of a document window (purchase order, sales order, transfer,
// stock adjustment) over the lent connection, run as a DoubtfulSave: a
// refusal or a text that cannot be sent brings the window back with every
// line, and so does a lost connection; a save whose reply was lost is asked
// about by its mark before anything is sent again. If it went in, the
// employee is told its number (and any change or cancel made since, and
// when the window was edited after it: those edits were not stored) and the
// caller shows the document the server names (found().oid), read back,
// instead of saving it a second time.
//
//     DocumentSaving saving(this, *connection);
//     while (form.exec() == QDialog::Accepted) {
//         const SaveStep step = saving.save([&] { saved = insertPurchaseOrder(...); }, asSent);
//         if (step == SaveStep::foundStored) { read back saving.found().oid and show it; return; }
//         if (step == SaveStep::again) continue;
//         ...the reply: stored or refused
//     }
//
// The window's close goes through closeGuard (DoubtfulSave::leaving) so
// that it never says a document in doubt was not saved, and says when what
// was edited since was not; when the close found it stored,
// foundWhenClosed() says so and the caller lists it.
#include "client/shell/modules/doubtful_save.h"

#include <functional>

class DocumentSaving {
public:
    // `editsNotStored` replaces the advice about edits made after a save in
    // doubt that went in, for documents that cannot be changed.
    DocumentSaving(QWidget *owner, WWWconnection &connection, const QString &editsNotStored = {});

    // `send` runs the document's Insert or Update. `windowAsSent` tells,
    // while the save is in doubt, whether the window still holds what this
    // save sent. `continued`: an Update's stored line each sent line
    // continues (save_marks.h).
    SaveStep save(const std::function<void()> &send, DoubtfulSave::Holds windowAsSent,
                  std::vector<std::int32_t> continued = {});

    // What the server said of the document found stored.
    const SaveMarkFinding &found() const { return saving_.found(); }

    // For the window's close (its `beforeLeaving`): a save in doubt is
    // settled first, or kept to be asked about later, `refresh` then
    // showing the list concerned.
    std::function<Leaving()> closeGuard(std::function<void()> refresh);
    bool foundWhenClosed() const { return foundWhenClosed_; }

private:
    DoubtfulSave saving_;
    bool foundWhenClosed_ = false;
};
