#include "client/documents/item_actions/entry_progress_box.h"

#include "client/documents/items/item_line_table.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QProgressDialog>

namespace {

std::chrono::milliseconds &boxAfter() {
    static std::chrono::milliseconds after{500};
    return after;
}

// How often the program goes on while an entry runs: often enough to stay
// painted, seldom enough to cost the entry nothing.
constexpr qint64 eventsEveryMs = 50;

// Neither Esc nor the close box ends it: the entry goes on to its end.
class ProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

} // namespace

EntryProgressBox::EntryProgressBox(QWidget *owner) : owner(owner) { running.start(); }

EntryProgressBox::~EntryProgressBox() = default;

EntryProgress EntryProgressBox::progress() {
    return [this](int done, int total) { update(done, total); };
}

void EntryProgressBox::update(int done, int total) {
    if (sinceEvents.isValid() && sinceEvents.elapsed() < eventsEveryMs && !(box && done == total)) return;
    sinceEvents.start();
    if (!box && done < total && running.elapsed() >= boxAfter().count()) {
        box = std::make_unique<ProgressDialog>(entryProgressText(done, total), QString(), 0, total, owner);
        box->setObjectName("entryProgressBox");
        box->setWindowTitle(QStringLiteral("輸入貨品"));
        box->setCancelButton(nullptr);
        box->setWindowModality(Qt::ApplicationModal);
        box->setMinimumDuration(0);
        box->setAutoClose(false);
        box->setAutoReset(false);
        box->show();
    }
    if (box) {
        box->setValue(done);
        box->setLabelText(entryProgressText(done, total));
    }
    // Before the box is there to take it, input waits: the window must not
    // act on it while its own entry runs.
    QCoreApplication::processEvents(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void setEntryProgressBoxAfter(std::chrono::milliseconds after) { boxAfter() = after; }

QString entryProgressText(int done, int total) {
    return QStringLiteral("正在輸入貨品... %1 / %2 列").arg(briefNumber(done), briefNumber(total));
}
