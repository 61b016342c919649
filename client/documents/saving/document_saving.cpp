/*
 * Wraps DoubtfulSave for document windows: the constructor picks the doubt texts, save passes each
 * send straight through, and the close guard it hands out also remembers when the close found the
 * document stored, which foundWhenClosed then reports.
 */
#include "client/documents/saving/document_saving.h"

namespace {

DoubtTexts textsFor(const QString &editsNotStored) {
    DoubtTexts texts = documentDoubtTexts();
    // An empty text keeps the shared advice; only a given one replaces it.
    if (!editsNotStored.isEmpty()) texts.editsNotStored = editsNotStored;
    return texts;
}

}  // namespace

DocumentSaving::DocumentSaving(QWidget *owner, WWWconnection &connection, const QString &editsNotStored)
    : saving_(owner, connection, textsFor(editsNotStored)) {}

SaveStep DocumentSaving::save(const std::function<void()> &send, DoubtfulSave::Holds windowAsSent,
                              std::vector<std::int32_t> continued) {
    return saving_.save(send, std::move(windowAsSent), std::move(continued));
}

std::function<Leaving()> DocumentSaving::closeGuard(std::function<void()> refresh) {
    return [this, refresh = std::move(refresh)] {
        const Leaving leaving = saving_.leaving(refresh);
        if (leaving == Leaving::foundStored) foundWhenClosed_ = true;
        return leaving;
    };
}
