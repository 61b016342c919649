#include "client/documents/saving/document_saving.h"

#include "client/shell/modules/request_guard.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"

DocumentSaving::DocumentSaving(QWidget *owner, WWWconnection &connection) : owner_(owner), connection_(connection) {}

SaveStep DocumentSaving::insert(const StoredDocumentProbe &probe, const std::function<void()> &send) {
    if (inDoubt_) {
        if (!settleDoubt()) return SaveStep::again;
        if (found_) return SaveStep::foundStored;
    }
    try {
        send();
        return SaveStep::answered;
    } catch (const ConnectionLost &) {
        messageBox(connectionLostMessage(), owner_);
    } catch (const UnsendableText &error) {
        messageBox(unsendableTextMessage(error.field()), owner_);
        return SaveStep::again;
    }
    inDoubt_ = probe;
    if (!settleDoubt()) return SaveStep::again;
    if (found_) return SaveStep::foundStored;
    messageBox("連線已恢復, 單據沒有儲存, 請再儲存.", owner_);
    return SaveStep::again;
}

SaveStep DocumentSaving::update(const std::function<void()> &send) {
    return runRequests(owner_, send) ? SaveStep::answered : SaveStep::again;
}

bool DocumentSaving::settleDoubt() {
    const std::function<bool()> &reconnect = clientState().reconnect;
    if (!connection_.isConnected() && (!reconnect || !reconnect())) {
        messageBox("無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.", owner_);
        return false;
    }
    std::optional<FoundDocument> found;
    if (!runRequests(owner_, [&] { found = findStoredDocument(connection_, *inDoubt_); })) return false;
    inDoubt_.reset();
    if (!found) return true;
    found_ = std::move(found);
    messageBox("連線中斷前單據已經儲存, 不會再儲存一次.", owner_);
    return true;
}
