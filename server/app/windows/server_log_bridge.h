#pragma once
// Carries the server's log lines and login list from the worker threads to
// the server window. The workers must never wait for the GUI thread (one may
// hold the database lock the GUI thread is waiting for), so every change is
// posted and shown later on the GUI thread.
#include "server/session/server_events.h"

#include <functional>

class TServerForm;

class ServerLogBridge : public ServerObserver {
public:
    // `echo` also gets every line at once, on the reporting thread (the
    // program writes the log to standard output with it); may be empty.
    ServerLogBridge(TServerForm *form, std::function<void(const std::string &)> echo);
    // Uninstalls itself if still installed.
    ~ServerLogBridge() override;

    // Becomes the server's observer, and shows the current login list.
    void install();
    void uninstall();

    void logLine(const std::string &line) override;
    void loginsChanged(const std::vector<LoginRow> &rows) override;

private:
    TServerForm *form;  // outlives the bridge's installation
    std::function<void(const std::string &)> echo;
    bool installed = false;
};
