/*
 * Installs a factory for the request wait box into the current wait settings, keeping their other
 * fields as they were. The box is an application-modal QProgressDialog with a range of 0 to 0, so
 * it shows a busy bar. keepWaiting runs the event loop once per call and reports whether 取消 was
 * pressed.
 */
#include "client/shell/modules/request_wait_box.h"

#include "client/shell/session/request_wait.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

class RequestWaitDialog : public RequestWaitBox {
public:
    RequestWaitDialog() : box(requestWaitText(), QStringLiteral("取消"), 0, 0, QApplication::activeWindow()) {
        box.setObjectName("requestWaitBox");
        box.setWindowTitle(QStringLiteral("連線"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setMinimumDuration(0);
        // With auto close and auto reset off, the box is never hidden or reset on its own, so the
        // canceled state keepWaiting reads stays as set.
        box.setAutoClose(false);
        box.setAutoReset(false);
        box.show();
    }

    bool keepWaiting() override {
        QCoreApplication::processEvents();
        return !box.wasCanceled();
    }

    void showLoginNote() override { box.setLabelText(loginWaitText()); }

private:
    QProgressDialog box;
};

}  // namespace

void useRequestWaitBox() {
    RequestWaitSettings settings = requestWait();
    settings.openBox = [] { return std::make_unique<RequestWaitDialog>(); };
    setRequestWait(std::move(settings));
}

QString requestWaitText() { return QStringLiteral("等待伺服器回應..."); }

QString loginWaitText() {
    return requestWaitText() +
           QStringLiteral("\n\n伺服器最多支援 6 個客戶端同一時間連線, 可能已經額滿,\n"
                          "要等其他客戶端離開才可登入.\n按 [取消] 停止等待.");
}
