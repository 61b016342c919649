/*
 * Turns SIGTERM and SIGINT into a Qt signal through a socket pair. The handler writes the signal
 * number as one byte to one end. A QSocketNotifier on the other end calls readSignal on the event
 * loop, which emits terminationRequested once per byte. The pair is a file-level global because a
 * signal handler cannot reach an object.
 */
#include "server/app/windows/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Uses only write and errno, both allowed in a signal handler; errno is restored so the
// interrupted code sees its own value. The socket is non-blocking, so a full buffer makes the
// write fail instead of blocking.
extern "C" void forwardSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // signalPipe[0] is -1 except while an instance exists, so a second construction throws.
    if (signalPipe[0] >= 0)
        throw std::logic_error("TerminationSignals installed twice");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    setHandler(SIGTERM, forwardSignal);
    setHandler(SIGINT, forwardSignal);
}

TerminationSignals::~TerminationSignals()
{
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    delete notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    // The socket is non-blocking, so the loop drains every queued byte and ends when read returns
    // -1 on an empty socket.
    while (::read(signalPipe[0], &number, 1) == 1)
        emit terminationRequested(number);
}
