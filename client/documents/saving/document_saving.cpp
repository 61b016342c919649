#include "client/documents/saving/document_saving.h"

namespace {

DoubtTexts textsFor(const QString &editsNotStored) {
    DoubtTexts texts = documentDoubtTexts();
    if (!editsNotStored.isEmpty()) texts.editsNotStored = editsNotStored;
    return texts;
}

}  // namespace

DocumentSaving::DocumentSaving(QWidget *owner, WWWconnection &connection, const QString &editsNotStored)
    : connection_(connection), saving_(owner, connection, textsFor(editsNotStored)) {}

SaveStep DocumentSaving::insert(const StoredDocumentProbe &probe, const std::function<void()> &send) {
    // The lookup may run at a later save, when this call is long over, or
    // after the window closed.
    auto sent = std::make_shared<StoredDocumentProbe>(probe);
    return saving_.save(
        [&] { sent->newestBefore = newestCandidate(connection_, *sent); }, send,
        [sent, found = found_](WWWconnection &connection) {
            *found = findStoredDocument(connection, *sent);
            return found->has_value();
        },
        // An earlier save found stored: does it hold the window as it is now?
        [&](WWWconnection &connection) { return probe.sameDocument(connection, (*found_)->oid); });
}

SaveStep DocumentSaving::update(const DoubtfulSave::Lookup &changeStored, const std::function<void()> &send) {
    // The change the window holds now either is what the server holds or
    // was made after an earlier change in doubt that went in.
    return saving_.save({}, send, changeStored, changeStored);
}

std::function<Leaving()> DocumentSaving::closeGuard(std::function<void()> refresh) {
    return [this, refresh = std::move(refresh)] {
        // The window is closing: what it holds now is given up either way.
        const Leaving leaving = saving_.leaving({}, refresh);
        if (leaving == Leaving::foundStored) foundWhenClosed_ = true;
        return leaving;
    };
}
