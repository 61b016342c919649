/*
 * Sends saves that a lost connection may leave in doubt. A save mark is armed before sending; when
 * the connection drops after the server took the mark, the save is held in doubt. The mark is
 * looked up once the connection is back, and the employee is told whether the save was stored,
 * changed or cancelled since. save, settled and leaving try to settle an open doubt first; leaving
 * may instead pass it to the pending doubts that outlive the window.
 */
#include "client/shell/modules/doubtful_save.h"

#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_codes.h"
#include "common/widgets/dialogs.h"

DoubtTexts documentDoubtTexts() {
    return {"連線中斷前單據已經儲存%1, 不會再儲存一次.",
            "連線中斷前單據已經儲存%1, 之後已被 %2 更改. 不會再儲存一次.",
            "連線中斷前單據已經儲存%1, 之後已被 %2 注消. 不會再儲存一次.",
            "連線已恢復, 單據沒有儲存, 請再儲存.",
            "無法連線, 未能確定單據是否已儲存. 請稍後再按儲存.",
            "之後的修改沒有儲存, 請以更改單據再輸入.",
            "無法連線, 未能確定單據是否已儲存, 單據可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?",
            "連線已恢復: 之前未能確定的單據已經儲存%1, 列表已更新, 不用再輸入.",
            "連線已恢復: 之前未能確定的單據已經儲存%1, 之後已被 %2 更改, 列表已更新.",
            "連線已恢復: 之前未能確定的單據已經儲存%1, 之後已被 %2 注消.",
            "連線已恢復: 之前未能確定的單據沒有儲存, 請再輸入."};
}

DoubtTexts recordDoubtTexts() {
    // Records are deleted, never cancelled.
    return {"連線中斷前資料已經儲存%1, 不會再儲存一次.",
            "連線中斷前資料已經儲存%1, 之後已被 %2 更改. 不會再儲存一次.",
            "連線中斷前資料已經儲存%1, 之後已被 %2 刪除. 不會再儲存一次.",
            "連線已恢復, 資料沒有儲存, 請再儲存.",
            "無法連線, 未能確定資料是否已儲存. 請稍後再按儲存.",
            "之後的修改沒有儲存, 請以更改資料再輸入.",
            "無法連線, 未能確定資料是否已儲存, 資料可能已經儲存.\n連線恢復後會自動查看, 並通知你結果.\n離開嗎?",
            "連線已恢復: 之前未能確定的資料已經儲存%1, 列表已更新, 不用再輸入.",
            "連線已恢復: 之前未能確定的資料已經儲存%1, 之後已被 %2 更改, 列表已更新.",
            "連線已恢復: 之前未能確定的資料已經儲存%1, 之後已被 %2 刪除, 列表已更新.",
            "連線已恢復: 之前未能確定的資料沒有儲存, 請再輸入."};
}

// Removals share one text for found, changed and cancelled, with only the number filled in.
DoubtTexts removalDoubtTexts(const QString &what, const QString &done) {
    DoubtTexts texts;
    texts.found = texts.changed = texts.cancelled = "連線中斷前" + what + "已經" + done + "%1.";
    texts.notStored = "連線已恢復, " + what + "沒有" + done + ".";
    texts.unsettled = "無法連線, 未能確定" + what + "是否已" + done + ". 請稍後再查看.";
    return texts;
}

// When the server gave number 123, %1 becomes a comma suffix naming 123, otherwise nothing. A
// later Delete picks the cancelled text and a later Update the changed one, both with the later
// employee as %2.
QString storedText(const SaveMarkFinding &finding, const QString &found, const QString &changed,
                   const QString &cancelled) {
    const QString number =
        finding.number.empty() ? QString() : QStringLiteral(", 編號 %1").arg(QString::fromStdString(finding.number));
    const QString by = QString::fromStdString(finding.laterBy);
    if (finding.later == Delete) return cancelled.arg(number, by);
    if (finding.later == Update) return changed.arg(number, by);
    return found.arg(number);
}

DoubtfulSave::DoubtfulSave(QWidget *owner, WWWconnection &connection, DoubtTexts texts)
    : owner_(owner), connection_(connection), texts_(std::move(texts)) {}

// An earlier doubt is settled before anything is sent, so a save is never sent twice. Returns
// foundStored when the save turns out stored, answered when send completed, and again when the
// employee must save again.
SaveStep DoubtfulSave::save(const std::function<void()> &send, Holds windowAsSent,
                            std::vector<std::int32_t> continued) {
    if (inDoubt_) {
        if (!settleDoubt()) return SaveStep::again;
        if (found_.stored) return SaveStep::foundStored;
    }
    if (!reconnectIfLost(owner_, connection_)) return SaveStep::again;
    // A closed window's save in doubt is settled first: the list it
    // refreshes and what it says come before this save's own answer.
    if (!settlePendingDoubts(connection_, owner_)) {
        messageBox(connectionLostMessage(), owner_);
        return SaveStep::again;
    }
    // Stays empty unless the armed mark reached the server, so empty means nothing was written and
    // the save can simply be repeated.
    std::string mark;
    try {
        const ArmedSaveMark armed(connection_, std::move(continued));
        mark = armed.mark();
        try {
            send();
            return SaveStep::answered;
        } catch (const ConnectionLost &) {
            // A mark the server never took went out with no write.
            if (!armed.reachedServer()) mark.clear();
            throw;
        }
    } catch (const ConnectionLost &) {
        messageBox(connectionLostMessage(), owner_);
        if (mark.empty()) return SaveStep::again;
    } catch (const UnsendableText &error) {
        messageBox(unsendableTextMessage(error.field()), owner_);
        return SaveStep::again;
    }
    // Reached only after a lost connection with a mark the server took: the save may be stored, so
    // it is held in doubt and settled now if the connection allows.
    doubt(std::move(mark), std::move(windowAsSent));
    if (!settled()) return SaveStep::again;
    return found_.stored ? SaveStep::foundStored : SaveStep::again;
}

void DoubtfulSave::doubt(std::string mark, Holds windowAsSent) {
    inDoubt_ = InDoubt{std::move(mark), std::move(windowAsSent)};
}

// Returns false and leaves the doubt open when the server cannot be reached or runRequests fails.
// Otherwise it sets found_ and reports a stored save, adding a note that later edits were not
// stored when windowAsSent says the window no longer matches what was sent.
bool DoubtfulSave::settleDoubt() {
    if (!reconnectIfLost(connection_)) {
        messageBox(texts_.unsettled, owner_);
        return false;
    }
    SaveMarkFinding finding;
    if (!runRequests(owner_, [&] { finding = findSaveMark(connection_, inDoubt_->mark); })) return false;
    // Settled before anything is shown: a box runs the event loop.
    const InDoubt settledDoubt = std::move(*inDoubt_);
    inDoubt_.reset();
    found_ = finding;
    if (!finding.stored) return true;
    const bool edited = settledDoubt.windowAsSent && !settledDoubt.windowAsSent();
    messageBox(storedText(finding, texts_.found, texts_.changed, texts_.cancelled) +
                   (edited ? "\n" + texts_.editsNotStored : QString()),
               owner_);
    return true;
}

// Adds the not-stored message that settleDoubt omits, because save goes on to send again in that
// case without it.
bool DoubtfulSave::settled() {
    if (!inDoubt_) return true;
    if (!settleDoubt()) return false;
    if (!found_.stored) messageBox(texts_.notStored, owner_);
    return true;
}

// Without a settled answer, the employee must confirm leaving, and alsoLeaving may still keep the
// window open. The doubt then goes to the pending doubts with the later texts and refresh, to be
// settled after the window is gone.
Leaving DoubtfulSave::leaving(std::function<void()> refresh, const std::function<bool()> &alsoLeaving) {
    if (!inDoubt_) return Leaving::asUsual;
    if (reconnectIfLost(connection_)) {
        if (settled()) return found_.stored ? Leaving::foundStored : Leaving::asUsual;
    }
    if (!yesNoBox(texts_.leaveUnsettled, owner_)) return Leaving::stay;
    if (alsoLeaving && !alsoLeaving()) return Leaving::stay;
    keepPendingDoubt({inDoubt_->mark, texts_.laterFound, texts_.laterChanged, texts_.laterCancelled,
                      texts_.laterNotStored, std::move(refresh)});
    inDoubt_.reset();
    return Leaving::leave;
}
