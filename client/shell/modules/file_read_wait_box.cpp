#include "client/shell/modules/file_read_wait_box.h"

#include "client/shell/spreadsheet/isolated_read.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

namespace {

class FileReadWaitBox : public FileReadWait {
public:
    explicit FileReadWaitBox(std::chrono::milliseconds boxAfter) : boxAfter(boxAfter) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waited.start();
    }
    ~FileReadWaitBox() override { QApplication::restoreOverrideCursor(); }

    bool keepWaiting() override {
        if (!box && waited.elapsed() >= boxAfter.count()) open();
        if (!box) {
            // Before the box is there to take them, input waits for later:
            // a window must not act on it while its own read is under way.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        QCoreApplication::processEvents();
        return !box->wasCanceled();
    }

private:
    void open() {
        box = std::make_unique<QProgressDialog>(fileReadWaitText(), QStringLiteral("取消"), 0, 0,
                                                QApplication::activeWindow());
        box->setObjectName("fileReadWaitBox");
        box->setWindowTitle(QStringLiteral("讀取檔案"));
        box->setWindowModality(Qt::ApplicationModal);
        box->setMinimumDuration(0);
        box->setAutoClose(false);
        box->setAutoReset(false);
        // Esc rejects the box, which alone would only hide it.
        QObject::connect(box.get(), &QDialog::rejected, box.get(), &QProgressDialog::cancel);
        box->show();
    }

    std::chrono::milliseconds boxAfter;
    QElapsedTimer waited;
    std::unique_ptr<QProgressDialog> box;
};

}  // namespace

void useFileReadWaitBox(std::chrono::milliseconds boxAfter) {
    FileReadWaitSettings settings;
    settings.open = [boxAfter] { return std::make_unique<FileReadWaitBox>(boxAfter); };
    setFileReadWait(std::move(settings));
}

QString fileReadWaitText() { return QStringLiteral("正在讀取試算表檔案...\n按 [取消] 停止讀取."); }
