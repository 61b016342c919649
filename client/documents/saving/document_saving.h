#pragma once
// The save of a document window (purchase order, sales order, transfer,
// stock adjustment) over the lent connection, run as a DoubtfulSave: a
// refusal or a text that cannot be sent brings the window back with every
// line, and so does a lost connection; a save whose reply was lost is looked
// for on the server before anything is sent again. If it went in, the
// employee is told (and told too when it was cancelled since, or when the
// window was edited after it: those edits were not stored) and the caller
// shows the stored document, read back from the server, instead of saving
// it a second time. Where another employee saved what may be it, the
// employee chooses (stored_document.h).
//
//     DocumentSaving saving(this, *connection);
//     while (form.exec() == QDialog::Accepted) {
//         const SaveStep step = saving.insert(probe, [&] { saved = insertPurchaseOrder(...); });
//         if (step == SaveStep::foundStored) { read back and show saving.found(); return; }
//         if (step == SaveStep::again) continue;
//         ...the reply: stored or refused
//     }
//
// The window's close goes through closeGuard (DoubtfulSave::leaving) so
// that it never says a document in doubt was not saved, and says when what
// was edited since was not; when the close found it stored,
// foundWhenClosed() says so and the caller lists it.
#include "client/documents/saving/stored_document.h"
#include "client/shell/modules/doubtful_save.h"

#include <functional>
#include <memory>
#include <optional>

class DocumentSaving {
public:
    // `editsNotStored` replaces the advice about edits made after a save in
    // doubt that went in, for documents that cannot be changed.
    DocumentSaving(QWidget *owner, WWWconnection &connection, const QString &editsNotStored = {});

    // A new document: `send` runs its Insert. Only a document newer than
    // every one the probe finds right before sending can be this save's. The
    // probe is of the window as it is now.
    SaveStep insert(const StoredDocumentProbe &probe, const std::function<void()> &send);
    // A change of a stored document: `send` runs its Update; `changeStored`
    // reads the document back and says whether it holds the change the
    // window holds now.
    SaveStep update(const DoubtfulSave::Holds &changeStored, const std::function<void()> &send);

    // The document found stored, after foundStored of an insert (or its
    // close found it stored).
    const FoundDocument &found() const { return **found_; }

    // For the window's close (its `beforeLeaving`): a save in doubt is
    // settled first, or kept to be looked for later, `refresh` then
    // showing the list concerned. `holdsWindow` tells whether what is
    // stored holds the window as it is then: for a change, as given to
    // update; for a new document, holdsFound of the window's probe.
    std::function<Leaving()> closeGuard(std::function<void()> refresh, DoubtfulSave::Holds holdsWindow);
    // Whether the document found stored holds `windowNow`, the probe of
    // the window as it is when asked.
    DoubtfulSave::Holds holdsFound(std::function<StoredDocumentProbe()> windowNow);
    bool foundWhenClosed() const { return foundWhenClosed_; }

private:
    WWWconnection &connection_;
    DoubtfulSave saving_;
    // Shared with a lookup that may outlive this saving (a closed window's).
    std::shared_ptr<std::optional<FoundDocument>> found_ = std::make_shared<std::optional<FoundDocument>>();
    bool foundWhenClosed_ = false;
};
