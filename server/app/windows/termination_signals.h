#pragma once
// SIGTERM and SIGINT become a Qt signal on the GUI thread: the handler only
// writes to a pipe, whose reading end a socket notifier watches, so the
// server closes in its normal order (listener, backup at closing, database).
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one instance may exist at a time.
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the default handlers back.
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *notifier;
};
