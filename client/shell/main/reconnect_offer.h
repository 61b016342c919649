#pragma once
// The poll's offer to log in again once the connection is lost: "斷線了,
// 是否從新連線?" with 是 and 否. It comes while the employee may be typing
// into a window (right after the window's own "無法連線" message was closed,
// say), so it never takes the keyboard: it opens over the window in front
// without the focus, gives the focus back should the platform hand it over,
// has no default button and no keys, and is answered only by a click.
// Typing and Enter meant for the window go on reaching the window.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class ReconnectOfferBox : public QDialog {
    Q_OBJECT
public:
    explicit ReconnectOfferBox(QWidget *front);

    QLabel *msg;
    QPushButton *YesButton;
    QPushButton *NoButton;

signals:
    void answered(bool reconnect);

protected:
    bool event(QEvent *event) override;
    // No key answers the offer, Esc and Enter included.
    void keyPressEvent(QKeyEvent *event) override;
    // The close box is a click too: no.
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(bool reconnect);

    bool hasAnswered = false;
};

// The one offer of the program, kept over the window the employee works in.
class ReconnectOffer : public QObject {
    Q_OBJECT
public:
    // Opens the offer over `front`, or moves it there from a window that is
    // no longer in front (a modal window over it would leave its buttons
    // dead). Already over `front`, it is raised: a click into the window
    // may have put it behind.
    void showOver(QWidget *front);
    void close();
    bool isOpen() const { return box && box->isVisible(); }

signals:
    void answered(bool reconnect);
    // The window it stood over closed: it is gone with it, and the keys go
    // to the window in front now, over which it may be offered again.
    void frontClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<ReconnectOfferBox> box;
    QPointer<QWidget> front_;
};
