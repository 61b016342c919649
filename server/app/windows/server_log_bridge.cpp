/*
 * Relays server events to the server window. logLine echoes each line at once on the calling
 * thread, then posts it to the form as a queued call. loginsChanged posts the login list the same
 * way, so the form's methods run on the form's thread. The server is handed this bridge by install
 * and a null observer by uninstall, which does nothing unless install ran.
 */
#include "server/app/windows/server_log_bridge.h"

#include "server/app/windows/server_form.h"

#include <QMetaObject>

ServerLogBridge::ServerLogBridge(TServerForm *form, std::function<void(const std::string &)> echo)
    : form(form), echo(std::move(echo))
{
}

ServerLogBridge::~ServerLogBridge() { uninstall(); }

void ServerLogBridge::install()
{
    setServerObserver(this);
    installed = true;
    // Posts the current snapshot straight away, so the window also shows logins that existed
    // before the bridge became the observer.
    loginsChanged(serverLogins().snapshot());
}

void ServerLogBridge::uninstall()
{
    if (!installed)
        return;
    setServerObserver(nullptr);
    installed = false;
}

void ServerLogBridge::logLine(const std::string &line)
{
    if (echo)
        echo(line);
    // The form is the context: a call still queued when the form goes away
    // is dropped with it.
    QMetaObject::invokeMethod(
        form, [target = form, text = QString::fromStdString(line)] { target->appendLog(text); },
        Qt::QueuedConnection);
}

void ServerLogBridge::loginsChanged(const std::vector<LoginRow> &rows)
{
    // rows is captured by value, so the queued call keeps its own copy even if the caller's vector
    // changes or goes away before it runs.
    QMetaObject::invokeMethod(
        form, [target = form, rows] { target->showLogins(rows); }, Qt::QueuedConnection);
}
