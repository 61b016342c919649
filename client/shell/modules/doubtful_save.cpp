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
            "連線已恢復: 之前未能確定的單據沒有儲存, 請再輸入.",
            "連線中斷前單據已經儲存, 編號 %1, 之後已被 %2 注消. 不會再儲存一次.",
            "連線已恢復: 之前未能確定的單據已經儲存, 編號 %1, 之後已被 %2 注消.",
            "未能確定單據是否已經儲存: 連線中斷後, 其他員工儲存過以下單據, 可能就是這次儲存的:\n%1\n"
            "再儲存一次嗎?",
            "連線已恢復: 未能確定之前的單據是否已經儲存. 其他員工儲存過以下單據, 可能就是那次儲存的:\n%1\n"
            "如果不是, 請再輸入."};
}

DoubtTexts recordDoubtTexts() {
    // Records are deleted, never cancelled: no text for a cancel.
    return {"連線中斷前資料已經儲存, 不會再儲存一次.", "連線已恢復, 資料沒有儲存, 請再儲存.",
            "無法連線, 未能確定資料是否已儲存. 請稍後再按儲存.", "之後的修改沒有儲存, 請以更改資料再輸入.",
            "無法連線, 未能確定資料是否已儲存, 資料可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?",
            "連線已恢復: 之前未能確定的資料已經儲存, 列表已更新, 不用再輸入.",
            "連線已恢復: 之前未能確定的資料沒有儲存, 請再輸入.",
            {},
            {},
            "未能確定資料是否已經儲存: 連線中斷後, 其他員工儲存過以下資料, 可能就是這次儲存的:\n%1\n"
            "再儲存一次嗎?",
            "連線已恢復: 未能確定之前的資料是否已經儲存. 其他員工儲存過以下資料, 可能就是那次儲存的:\n%1\n"
            "如果不是, 請再輸入."};
}

DoubtfulSave::DoubtfulSave(QWidget *owner, WWWconnection &connection, DoubtTexts texts)
    : owner_(owner), connection_(connection), texts_(std::move(texts)) {}

SaveStep DoubtfulSave::save(const std::function<void()> &prepare, const std::function<void()> &send,
                            const Lookup &lookup, const Holds &holdsWindow) {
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
    doubt(lookup);
    // Nothing can have been edited yet.
    if (!settled()) return SaveStep::again;
    if (found_) return SaveStep::foundStored;
    // The employee chose to store again: what stands now is noted anew.
    if (storeAgain_) return save(prepare, send, lookup, holdsWindow);
    return SaveStep::again;
}

bool DoubtfulSave::settleDoubt(const Holds &holdsWindow) {
    if (!reconnectIfLost(connection_)) {
        messageBox(texts_.unsettled, owner_);
        return false;
    }
    DoubtFinding finding;
    bool edited = false;
    if (!runRequests(owner_, [&] {
            finding = (*inDoubt_)(connection_);
            edited = finding.kind != DoubtFinding::Kind::notStored && holdsWindow && !holdsWindow(connection_);
        }))
        return false;
    // Settled before anything is shown: a box runs the event loop.
    inDoubt_.reset();
    storeAgain_ = false;
    const QString editsNote = edited ? "\n" + texts_.editsNotStored : QString();
    switch (finding.kind) {
    case DoubtFinding::Kind::notStored:
        found_ = false;
        break;
    case DoubtFinding::Kind::stored:
        found_ = true;
        if (!texts_.found.isEmpty()) messageBox(texts_.found + editsNote, owner_);
        break;
    case DoubtFinding::Kind::cancelled:
        found_ = true;
        messageBox(describeFinding(texts_.cancelled, finding) + editsNote, owner_);
        break;
    case DoubtFinding::Kind::uncertain:
        storeAgain_ = yesNoBox(describeFinding(texts_.uncertain, finding), owner_);
        found_ = !storeAgain_;
        if (found_ && edited) messageBox(texts_.editsNotStored, owner_);
        break;
    }
    return true;
}

bool DoubtfulSave::settled() {
    if (!inDoubt_) return true;
    if (!settleDoubt({})) return false;
    if (!found_ && !storeAgain_) messageBox(texts_.notStored, owner_);
    return true;
}

Leaving DoubtfulSave::leaving(const Holds &holdsWindow, std::function<void()> refresh,
                              const std::function<bool()> &alsoLeaving) {
    if (!inDoubt_) return Leaving::asUsual;
    if (reconnectIfLost(connection_) && settleDoubt(holdsWindow)) return found_ ? Leaving::foundStored : Leaving::asUsual;
    if (!yesNoBox(texts_.leaveUnsettled, owner_)) return Leaving::stay;
    if (alsoLeaving && !alsoLeaving()) return Leaving::stay;
    keepPendingDoubt({*inDoubt_, texts_.laterFound, texts_.laterNotStored, std::move(refresh), texts_.laterCancelled,
                      texts_.laterUncertain});
    inDoubt_.reset();
    return Leaving::leave;
}
