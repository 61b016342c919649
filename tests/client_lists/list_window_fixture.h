#pragma once
// List window tests: a real server (records and lists) in a temporary
// folder, a logged-in connection lent to the windows as the main window
// lends its own, and script steps for the dialogs the windows open.
#include "common/records/record_access.h"
#include "tests/server_support/test_server.h"
#include "tests/support/modal_script.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

class QWidget;

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    std::int32_t store(T record) {
        std::int32_t oid = 0;
        server->withDatabase([&](zelboDatabase &database) { oid = insertRecord(database, record); });
        return oid;
    }
    template <class T>
    T stored(std::int32_t oid) {
        T record;
        server->withDatabase([&](zelboDatabase &database) { loadRecord(database, oid, record); });
        return record;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
};

// Puts the text into the window's edit of that object name.
ModalScript::Step setText(const QString &objectName, const QString &text);
// Copies the text of the edit of that object name.
ModalScript::Step readText(const QString &objectName, QString &into);
// Remembers the window, for a later ReopenScript.
ModalScript::Step remember(QPointer<QWidget> &into);
// Copies a message box's text, then closes the box.
ModalScript::Step readMessage(QString &into);
// Runs any code while the window is open.
ModalScript::Step run(std::function<void()> work);

// Runs the steps when the remembered window is shown (modally) once more:
// a record dialog shown again after a refusal.
class ReopenScript {
public:
    ReopenScript(QPointer<QWidget> &window, std::vector<ModalScript::Step> steps);
    bool ran() const { return hasRun; }

private:
    QPointer<QWidget> &window;
    std::vector<ModalScript::Step> steps;
    QTimer timer;
    bool sawHidden = false;
    bool hasRun = false;
};
