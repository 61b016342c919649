#include "client/shell/modules/doubtful_save.h"

#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/session_errors.h"
#include "common/widgets/dialogs.h"

DoubtTexts documentDoubtTexts() {
    return {"連線中斷前單據已經儲存, 不會再儲存一次.", "連線已恢復, 單據沒有儲存, 請再儲存.",
            "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.", "之後的修改沒有儲存, 請以更改單據再輸入.",
            "無法連線, 未能確定單據是否已儲存, 單據可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?",
            "連線已恢復: 之前未能確定的單據已經儲存, 列表已更新, 不用再輸入.",
            "連線已恢復: 之前未能確定的單據沒有儲存, 請再輸入."};
}

DoubtTexts recordDoubtTexts() {
    return {"連線中斷前資料已經儲存, 不會再儲存一次.", "連線已恢復, 資料沒有儲存, 請再儲存.",
            "無法連線, 未能確定資料是否已儲存. 請稍後再按儲存.", "之後的修改沒有儲存, 請以更改資料再輸入.",
            "無法連線, 未能確定資料是否已儲存, 資料可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?",
            "連線已恢復: 之前未能確定的資料已經儲存, 列表已更新, 不用再輸入.",
            "連線已恢復: 之前未能確定的資料沒有儲存, 請再輸入."};
}

DoubtfulSave::DoubtfulSave(QWidget *owner, WWWconnection &connection, DoubtTexts texts)
    : owner_(owner), connection_(connection), texts_(std::move(texts)) {}

SaveStep DoubtfulSave::save(const std::function<void()> &prepare, const std::function<void()> &send,
                            const Lookup &lookup, const Lookup &holdsWindow) {
    if (inDoubt_) {
        if (!settleDoubt(holdsWindow)) return SaveStep::again;
        if (found_) return SaveStep::foundStored;
    }
    if (!reconnectIfLost(owner_, connection_)) return SaveStep::again;
    // A save in doubt of a window closed meanwhile may look like this one.
    if (!settlePendingDoubts(connection_, owner_)) {
        messageBox(connectionLostMessage(), owner_);
        return SaveStep::again;
    }
    bool sending = false;
    try {
        if (prepare) prepare();
        sending = true;
        send();
        return SaveStep::answered;
    } catch (const ConnectionLost &) {
        messageBox(connectionLostMessage(), owner_);
        // Once the save began to go out it is looked for, however far it
        // got: the employee is told plainly whether it was stored.
        if (!sending) return SaveStep::again;
    } catch (const UnsendableText &error) {
        messageBox(unsendableTextMessage(error.field()), owner_);
        return SaveStep::again;
    }
    inDoubt_ = lookup;
    // Nothing can have been edited yet.
    if (!settleDoubt({})) return SaveStep::again;
    if (found_) return SaveStep::foundStored;
    messageBox(texts_.notStored, owner_);
    return SaveStep::again;
}

bool DoubtfulSave::settleDoubt(const Lookup &holdsWindow) {
    if (!reconnectIfLost(connection_)) {
        messageBox(texts_.unsettled, owner_);
        return false;
    }
    bool found = false;
    bool edited = false;
    if (!runRequests(owner_, [&] {
            found = (*inDoubt_)(connection_);
            edited = found && holdsWindow && !holdsWindow(connection_);
        }))
        return false;
    inDoubt_.reset();
    found_ = found;
    if (found && !texts_.found.isEmpty())
        messageBox(edited ? texts_.found + "\n" + texts_.editsNotStored : texts_.found, owner_);
    return true;
}

Leaving DoubtfulSave::leaving(const Lookup &holdsWindow, std::function<void()> refresh) {
    if (!inDoubt_) return Leaving::asUsual;
    if (reconnectIfLost(connection_) && settleDoubt(holdsWindow)) return found_ ? Leaving::foundStored : Leaving::asUsual;
    if (!yesNoBox(texts_.leaveUnsettled, owner_)) return Leaving::stay;
    keepPendingDoubt({*inDoubt_, texts_.laterFound, texts_.laterNotStored, std::move(refresh)});
    inDoubt_.reset();
    return Leaving::leave;
}
