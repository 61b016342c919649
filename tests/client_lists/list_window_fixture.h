#pragma once
// List window tests: a real server (records and lists) in a temporary
// folder, a logged-in connection lent to the windows as the main window
// lends its own, and script steps for the dialogs the windows open.
#include "common/records/record_access.h"
#include "tests/server_support/test_server.h"
#include "tests/support/reopen_script.h"
#include "tests/support/script_steps.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

class ListWindow;
class QWidget;

// The texts of one column below the title row.
QStringList gridColumn(ListWindow &list, int column);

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
