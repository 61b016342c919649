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
        box.setAutoClose(false);
        box.setAutoReset(false);
        box.show();
    }

    bool keepWaiting() override {
        QCoreApplication::processEvents();
        return !box.wasCanceled();
    }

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
