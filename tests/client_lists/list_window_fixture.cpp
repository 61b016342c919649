#include "tests/client_lists/list_window_fixture.h"

#include "client/shell/state/client_state.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/list/list_page_size.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

void ListWindowTest::SetUp() {
    testApplication();
    setListPageSize(25);
    server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &database) {
        registerRecordHandlers(table, database);
        registerListHandler(table, database);
    }});
    connection = server->login();
    ClientState &state = clientState();
    state = ClientState{};
    state.currentEmployee.oid = server->adminOid();
    state.currentEmployee.id = "ADMIN";
    state.workingFolder = server->folder();
}

void ListWindowTest::TearDown() {
    connection.reset();
    server.reset();
    clientState() = ClientState{};
}

ModalScript::Step setText(const QString &objectName, const QString &text) {
    return [objectName, text](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(objectName);
        ASSERT_NE(edit, nullptr) << objectName.toStdString();
        edit->setText(text);
    };
}

ModalScript::Step readText(const QString &objectName, QString &into) {
    return [objectName, &into](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(objectName);
        ASSERT_NE(edit, nullptr) << objectName.toStdString();
        into = edit->text();
    };
}

ModalScript::Step remember(QPointer<QWidget> &into) {
    return [&into](QWidget *modal) { into = modal; };
}

ModalScript::Step readMessage(QString &into) {
    return [&into](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>()) into = label->text();
        ModalScript::pressKey(Qt::Key_Escape)(modal);
    };
}

ModalScript::Step run(std::function<void()> work) {
    return [work](QWidget *) { work(); };
}

ReopenScript::ReopenScript(QPointer<QWidget> &window, std::vector<ModalScript::Step> steps)
    : window(window), steps(std::move(steps)) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        if (!this->window) return;
        if (!this->window->isVisible()) {
            sawHidden = true;
            return;
        }
        if (!sawHidden || QApplication::activeModalWidget() != this->window) return;
        timer.stop();
        hasRun = true;
        for (const ModalScript::Step &step : this->steps) {
            if (!this->window || !this->window->isVisible()) break;
            step(this->window);
        }
        if (this->window && this->window->isVisible()) this->window->close();
    });
    timer.start();
}
