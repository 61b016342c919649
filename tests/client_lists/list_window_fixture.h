#pragma once
// List window tests: a real server (records and lists) in a temporary
// folder, a logged-in connection lent to the windows as the main window
// lends its own, and script steps for the dialogs the windows open.
#include "tests/record_server_support/record_server_fixture.h"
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

class ListWindowTest : public RecordServerTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
