#include "client/documents/saving/document_saving.h"

#include <memory>

DocumentSaving::DocumentSaving(QWidget *owner, WWWconnection &connection)
    : connection_(connection), saving_(owner, connection, documentDoubtTexts()) {}

SaveStep DocumentSaving::insert(const StoredDocumentProbe &probe, const std::function<void()> &send) {
    // The lookup may run at a later save, when this call is long over.
    auto sent = std::make_shared<StoredDocumentProbe>(probe);
    return saving_.save(
        [&] { sent->newestBefore = newestCandidate(connection_, *sent); }, send,
        [this, sent](WWWconnection &connection) {
            found_ = findStoredDocument(connection, *sent);
            return found_.has_value();
        },
        // An earlier save found stored: does it hold the window as it is now?
        [&](WWWconnection &connection) { return probe.sameDocument(connection, found_->oid); });
}

SaveStep DocumentSaving::update(const DoubtfulSave::Lookup &changeStored, const std::function<void()> &send) {
    // The change the window holds now either is what the server holds or
    // was made after an earlier change in doubt that went in.
    return saving_.save({}, send, changeStored, changeStored);
}
