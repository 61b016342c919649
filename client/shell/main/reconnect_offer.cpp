#include "client/shell/main/reconnect_offer.h"

#include "common/widgets/dialog_layout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton *clickOnlyButton(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Neither Enter, Space nor Tab can reach it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ReconnectOfferBox::ReconnectOfferBox(QWidget *front) : QDialog(front) {
    setObjectName("reconnectOffer");
    setWindowTitle("信息");
    setFixedSize(559, 220);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    msg = makeMessageLabel(this);
    msg->setGeometry(35, 40, 489, 97);
    msg->setText("斷線了, 是否從新連線?");

    YesButton = clickOnlyButton(this, "YesButton", "是");
    YesButton->setGeometry(140, 152, 120, 41);
    NoButton = clickOnlyButton(this, "NoButton", "否");
    NoButton->setGeometry(300, 152, 120, 41);
    connect(YesButton, &QPushButton::clicked, this, [this] { answer(true); });
    connect(NoButton, &QPushButton::clicked, this, [this] { answer(false); });

    centreOnScreen(this, front);
}

void ReconnectOfferBox::answer(bool reconnect) {
    hasAnswered = true;
    close();
    emit answered(reconnect);
}

void ReconnectOfferBox::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    if (hasAnswered) return;
    hasAnswered = true;
    emit answered(false);
}

bool ReconnectOfferBox::event(QEvent *event) {
    // Some platforms activate every window shown: the keyboard goes back to
    // the window in front, which keeps its focused control.
    if (event->type() == QEvent::WindowActivate && parentWidget() && parentWidget()->window()->isVisible())
        parentWidget()->window()->activateWindow();
    return QDialog::event(event);
}

void ReconnectOfferBox::keyPressEvent(QKeyEvent *event) { event->ignore(); }

void ReconnectOffer::showOver(QWidget *front) {
    if (isOpen() && box->parentWidget() == front) {
        box->raise();
        return;
    }
    close();
    box = new ReconnectOfferBox(front);
    connect(box, &ReconnectOfferBox::answered, this, &ReconnectOffer::answered);
    // A window over which it stands may close (Esc): it must not outlive
    // that window and hold the keyboard with nothing to give it to.
    front_ = front;
    front->installEventFilter(this);
    box->show();
}

void ReconnectOffer::close() {
    if (front_) front_->removeEventFilter(this);
    front_ = nullptr;
    if (!box) return;
    box->disconnect(this);
    box->close();
    box = nullptr;
}

bool ReconnectOffer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == front_ && event->type() == QEvent::Hide && isOpen()) {
        close();
        emit frontClosed();
    }
    return QObject::eventFilter(watched, event);
}
