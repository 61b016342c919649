#pragma once
// A server window in a fresh working folder, listening on an ephemeral
// loopback port once started.
#include "common/db/zelbo_database.h"
#include "server/app/windows/server_form.h"
#include "tests/serverapp/support/working_folder.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

class ServerWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Closes the window (its closing sequence ends with the database closed).
    void TearDown() override;

    static ServerWindowOptions testOptions();
    // Starts the window as its first showing does.
    void startForm();

    // Runs the work inside the exclusive transaction and commits.
    void withDatabase(const std::function<void(zelboDatabase &)> &work);
    // Reports the GUI thread's queued work until the condition holds (at
    // most a few seconds).
    static bool waitUntil(const std::function<bool()> &condition);
    QString logText() const;

    WorkingFolder folder;
    std::unique_ptr<TServerForm> form;
};

// The text of the message label of a modal box, for script steps.
QString messageOf(QWidget *modal);
