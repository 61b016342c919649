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
            DocumentLookup lookup = findStoredDocument(connection, *sent);
            *found = std::move(lookup.document);
            return lookup.finding;
        },
        // An earlier save found stored: does it hold the window as it is now?
        [&](WWWconnection &connection) { return probe.holdsSent(connection, (*found_)->oid); });
}

DoubtfulSave::Holds DocumentSaving::holdsFound(std::function<StoredDocumentProbe()> windowNow) {
    return [this, windowNow = std::move(windowNow)](WWWconnection &connection) {
        return windowNow().holdsSent(connection, (*found_)->oid);
    };
}

SaveStep DocumentSaving::update(const DoubtfulSave::Holds &changeStored, const std::function<void()> &send) {
    // The change the window holds now either is what the server holds or
    // was made after an earlier change in doubt that went in.
    return saving_.save({}, send, changeStored, changeStored);
}

std::function<Leaving()> DocumentSaving::closeGuard(std::function<void()> refresh, DoubtfulSave::Holds holdsWindow) {
    return [this, refresh = std::move(refresh), holdsWindow = std::move(holdsWindow)] {
        // The window is closing: an edit made since the save in doubt that
        // went in is said to be unsaved.
        const Leaving leaving = saving_.leaving(holdsWindow, refresh);
        if (leaving == Leaving::foundStored) foundWhenClosed_ = true;
        return leaving;
    };
}
