// The message poll, the reconnect and the end of the session.
#include "client/shell/main/main_form.h"
#include "client/shell/main/status_texts.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/product_categories.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/records/rights_held.h"
#include "common/widgets/dialogs.h"

#include "common/widgets/yes_no_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <QTimer>

namespace {

// The colour the window turns when new messages arrive.
const QColor skyBlue(0xA6, 0xCA, 0xF0);

}  // namespace

void TMainForm::Timer1Timer() {
    // One request at a time on the connection: should the event loop ever run
    // while a window's request waits for its reply, the poll skips this turn.
    if (requestInProgress()) return;
    if (!connection().isConnected()) {
        // Lost by a window's request, or still down after an answer: each
        // turn offers again until the employee reconnects.
        reconnectOfferAnsweredThisTurn = false;
        offerReconnect();
        return;
    }
    // A save in doubt of a closed window that a login has not settled yet.
    if (hasPendingDoubts()) showAfterPoll([this] { settleClosedWindowsDoubts(); });
    std::int32_t count = 0;
    try {
        count = newMessageCount(connection(), clientState().currentEmployee.oid);
    } catch (const ConnectionLost &) {
        offerReconnect();
        return;
    }
    if (count < 1) return;
    if (messageListForm) {
        messageListForm->refresh();
        return;
    }
    if (!newMessageNotice) return;
    newMessageNotice = false;
    QPalette coloured = palette();
    coloured.setColor(QPalette::Window, skyBlue);
    setPalette(coloured);
    // Shown after this turn has ended: the timer does not fire again while
    // its own handler runs, and the server ends a session left idle.
    showAfterPoll([this, count] { messageBox(newMessagesNotice(count), this); });
}

void TMainForm::offerReconnect() {
    if (connection().isConnected()) {
        reconnectOffer.close();
        reconnectOfferAnsweredThisTurn = false;
        return;
    }
    // Only in a session (the poll runs), never while a request waits, and
    // once answered not before the poll's next turn.
    if (!Timer1->isActive() || requestInProgress() || reconnectOfferAnsweredThisTurn) return;
    QWidget *front = QApplication::activeModalWidget();
    // A window's own "無法連線" message comes first; once it is closed the
    // offer stands over that window.
    if (auto *message = qobject_cast<TYesNoForm *>(front)) {
        connect(message, &QDialog::finished, this, &TMainForm::offerOnceBoxClosed, Qt::UniqueConnection);
        return;
    }
    reconnectOffer.showOver(front ? front : this);
}

void TMainForm::offerOnceBoxClosed() { QMetaObject::invokeMethod(this, &TMainForm::offerReconnect, Qt::QueuedConnection); }

void TMainForm::reconnectOfferAnswered(bool reconnect) {
    reconnectOfferAnsweredThisTurn = true;
    if (reconnect) reconnectButtonClick();
}

void TMainForm::settleClosedWindowsDoubts() {
    if (requestInProgress() || !connection().isConnected()) return;
    settlePendingDoubts(connection(), this);
}

void TMainForm::showAfterPoll(const std::function<void()> &box) {
    QMetaObject::invokeMethod(this, box, Qt::QueuedConnection);
}

void TMainForm::reconnectButtonClick() {
    LoginResult result;
    try {
        result = session.reconnect();
    } catch (const UnsendableText &error) {
        messageBox(unsendableTextMessage(error.field()), this);
        return;
    }
    switch (result.status) {
    case LoginStatus::cannotConnect: messageBox("無法連線", this); return;
    case LoginStatus::refused: messageBox("密碼錯誤.", this); return;
    case LoginStatus::versionMismatch:
        versionMismatch();
        close();
        return;
    case LoginStatus::accepted:
        try {
            reloadSession();
        } catch (const ConnectionLost &) {
            messageBox("無法連線", this);
            return;
        }
        Timer1->start();
        reconnectOffer.close();
        messageBox("己成功連線", this);
        settleClosedWindowsDoubts();
        return;
    }
}

void TMainForm::reloadSession() {
    ClientState &state = clientState();
    if (const std::optional<Employee> employee = getEmployee(connection(), state.currentEmployee.oid)) {
        state.currentEmployee = withRightsInForce(*employee);
        enableByRights();
        showEmployeeStatus();
    }
    reloadBranches(connection(), state);
    fillBranchCombo();
    if (productList) reloadProductCategories(connection(), *productList);
}

bool TMainForm::reconnectQuietly() {
    try {
        if (session.reconnect().status != LoginStatus::accepted) return false;
    } catch (const UnsendableText &) {
        return false;
    }
    Timer1->start();
    reconnectOffer.close();
    // Once the request that logged in again is over (a save settles them
    // itself before it sends).
    if (hasPendingDoubts()) showAfterPoll([this] { settleClosedWindowsDoubts(); });
    return true;
}

bool TMainForm::pendingDoubtsLetClose() {
    // The employee was told these would be looked for once connected: the
    // session does so before it ends, or says that it cannot.
    if (!hasPendingDoubts()) return true;
    if (reconnectIfLost(connection()) && settlePendingDoubts(connection(), this)) return true;
    return yesNoBox("無法連線, 未能確定之前的儲存是否成功, 可能已經儲存.\n"
                    "結束後不會再查看, 請下次登入後先查看列表, 以免重複.\n結束嗎?",
                    this);
}

void TMainForm::closeEvent(QCloseEvent *event) {
    if (!pendingDoubtsLetClose()) {
        event->ignore();
        return;
    }
    Timer1->stop();
    reconnectOffer.close();
    session.logout();
    // The doubts of this session's saves end with it.
    forgetPendingDoubts();
    if (clientState().productListForm == productList.get()) clientState().productListForm = nullptr;
    productList.reset();
    QMainWindow::closeEvent(event);
}
