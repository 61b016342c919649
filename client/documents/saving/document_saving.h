#pragma once
// The save of a document window (purchase order, sales order, transfer,
// stock adjustment) over the lent connection. A refusal or a text that
// cannot be sent brings the window back with every line, and so does a lost
// connection; after a lost connection, and before the window may save again,
// the client logs in again and asks the server whether the document was
// stored after all (the reply may have been lost after the server
// committed). If it was, the employee is told and the caller shows the
// stored document instead of saving it a second time.
//
//     DocumentSaving saving(this, *connection);
//     while (form.exec() == QDialog::Accepted) {
//         const SaveStep step = saving.insert(probe, [&] { saved = insertPurchaseOrder(...); });
//         if (step == SaveStep::foundStored) { show saving.found(); return; }
//         if (step == SaveStep::again) continue;
//         ...the reply: stored or refused
//     }
#include "client/documents/saving/stored_document.h"

#include <functional>
#include <optional>

class QWidget;

enum class SaveStep {
    answered,     // the request ran: the caller reads the server's answer
    again,        // nothing is known to be stored: the window comes back
    foundStored,  // the document was stored before the connection was lost
};

class DocumentSaving {
public:
    DocumentSaving(QWidget *owner, WWWconnection &connection);

    // A new document: `send` runs its Insert. Before it runs, a save left in
    // doubt by an earlier lost connection is settled.
    SaveStep insert(const StoredDocumentProbe &probe, const std::function<void()> &send);
    // A change of a stored document (sending it again stores nothing twice).
    SaveStep update(const std::function<void()> &send);

    // The document found stored, after foundStored.
    const FoundDocument &found() const { return *found_; }

private:
    // Logs in again when the connection is down and looks for the document
    // in doubt; true when the doubt is settled (found or not stored).
    bool settleDoubt();

    QWidget *owner_;
    WWWconnection &connection_;
    std::optional<StoredDocumentProbe> inDoubt_;
    std::optional<FoundDocument> found_;
};
