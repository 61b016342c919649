// The main window against a scripted server: version mismatch and the
// updater, a dropped login, the message poll and the reconnect.
#include "client/shell/main/main_form.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/save_mark.h"
#include "common/widgets/dialogs.h"
#include "common/protocol/wire_values.h"
#include "common/wire/employee_forms.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/client_shell/fake_windows.h"
#include "tests/client_support/scripted_peer.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr std::int32_t employeeOid = 42;

Bytes statusOnly(std::int32_t status) {
    return replyBody([status](WWWconnection &b) { putInt32(b, status); });
}

Employee loggedInEmployee() {
    Employee employee;
    employee.id = "ADMIN";
    employee.name = "管理員";
    employee.permission = 0x1FFFF;
    return employee;
}

// The reply to a Login that is accepted.
Bytes acceptedLoginReply() {
    return replyBody([](WWWconnection &b) {
        putInt32(b, employeeOid);
        packEmployeeWithoutPassword(loggedInEmployee(), b);
        putText(b, "公司");
    });
}

// What a server answers to a login without branches or categories.
void scriptAcceptedLogin(ScriptedPeer &peer) {
    const Employee employee = loggedInEmployee();
    peer.answer(acceptedLoginReply());
    peer.answer(replyBody([&](WWWconnection &b) {
        putInt32(b, Ok);
        packEmployeeWithoutPassword(employee, b);
    }));
    peer.answer(statusOnly(0));  // List "Branch"
}

// The server's answers to findMark: nothing made by the mark, or an
// Insert of a purchase order numbered `number`, untouched since.
Bytes markNotFound() { return statusOnly(NotFound); }
Bytes markFound(const std::string &number) {
    return replyBody([number](WWWconnection &b) {
        putInt32(b, Ok);
        putText(b, "PO");
        putInt32(b, 77);
        putText(b, number);
        putInt32(b, Insert);
        putInt32(b, 0);
        putText(b, "");
        putInt32(b, -1);
    });
}

PendingDoubt keptDoubt(std::string mark, const QString &found, const QString &notStored,
                       std::function<void()> refresh = {}) {
    return {std::move(mark), found, found, found, notStored, std::move(refresh)};
}

// The login dialog of the next login loop logs in (clientLogin.cfg exists,
// so the boxes start empty).
ModalScript loginAs() {
    return ModalScript({setEdit("id", "ADMIN"), setEdit("password", "KTRVO"), ModalScript::pressKey(Qt::Key_F2)}, 20000);
}

class SessionFailuresTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        clientState() = ClientState{};
        registerFakeWindows(opened, false);
        folder.pointAt(peer.address());
    }
    void TearDown() override {
        forgetPendingDoubts();
        clearModuleRegistry();
    }

    // A logged-in main window.
    std::unique_ptr<TMainForm> loggedIn() {
        scriptAcceptedLogin(peer);
        auto form = std::make_unique<TMainForm>(folder.options());
        ModalScript login = loginAs();
        runLogin(*form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->statusText(), "員工: 管理員   倉庫: 所有");
        return form;
    }

    ScriptedPeer peer;
    ClientFolder folder;
    std::vector<OpenedWindow> opened;
};

TEST_F(SessionFailuresTest, VersionMismatchStartsTheUpdaterOrSaysSo) {
    struct Case {
        const char *what;
        const char *updater;  // script text, or null
        bool executable;
        bool started;
    };
    const std::vector<Case> cases = {
        {"updater present", "#!/bin/sh\ntouch started\n", true, true},
        {"no updater", nullptr, false, false},
        {"updater not executable", "#!/bin/sh\ntouch started\n", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClientFolder here;
        here.pointAt(peer.address());
        if (c.updater) {
            here.write("ZelboUpdate.exe", c.updater);
            if (c.executable)
                std::filesystem::permissions(here.file("ZelboUpdate.exe"), std::filesystem::perms::owner_exec,
                                             std::filesystem::perm_options::add);
        }
        peer.answer(statusOnly(VersionMismatch));
        TMainForm form(here.options());
        QString shown;
        ModalScript login = loginAs();
        ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)}, c.started ? 1000 : 20000);
        runLogin(form);
        EXPECT_FALSE(form.isVisible()) << "the program ends";
        EXPECT_EQ(message.ran(), !c.started);
        if (!c.started) {
            EXPECT_EQ(shown, "版本錯誤, 請更新版本.");
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(here.file("started")); }, 5000));
        }
    }
}

TEST_F(SessionFailuresTest, ADroppedLoginIsAConnectionFailureNotAWrongPassword) {
    peer.drop();
    TMainForm form(folder.options());
    QString shown;
    ModalScript login = loginAs();
    ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    ModalScript giveUp({ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    runLogin(form);
    EXPECT_EQ(shown, "無法連線");
    EXPECT_TRUE(giveUp.ran()) << "the login dialog comes again";
}

TEST_F(SessionFailuresTest, EmployeeThatCannotBeReadCannotLogIn) {
    peer.answer(replyBody([](WWWconnection &b) {
        putInt32(b, employeeOid);
        packEmployeeWithoutPassword(Employee{}, b);
        putText(b, "");
    }));
    peer.answer(statusOnly(Refused));
    TMainForm form(folder.options());
    QString shown;
    ModalScript login = loginAs();
    ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    ModalScript giveUp({ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    runLogin(form);
    EXPECT_EQ(shown, "無法登入.");
    EXPECT_TRUE(giveUp.ran());
    EXPECT_FALSE(form.connection().isConnected());
}

TEST_F(SessionFailuresTest, NewMessagesAreAnnouncedOnce) {
    auto form = loggedIn();
    peer.answer(statusOnly(3));
    QString shown;
    {
        ModalScript message({readText(shown), ModalScript::pressKey(Qt::Key_Escape)});
        form->Timer1Timer();
        // The notice comes once the poll's turn is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return message.ran(); }));
        EXPECT_EQ(shown, "你有 3 個新信息.");
    }
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xA6, 0xCA, 0xF0));
    peer.answer(statusOnly(4));
    {
        ModalScript silent({ModalScript::pressKey(Qt::Key_Escape)}, 300);
        form->Timer1Timer();
        QTest::qWait(400);
        EXPECT_FALSE(silent.ran()) << "announced once until the list is opened";
    }
    // Opening the list arms the notice again and brings the colour back;
    // while it is open the poll refreshes it instead.
    registerModuleWindow(Module::staffMessages, [&](QWidget *owner) {
        auto window = std::make_unique<FakeModuleWindow>(owner, false);
        FakeModuleWindow *shownList = window.get();
        QTimer::singleShot(0, shownList, [&, shownList] {
            EXPECT_EQ(form->messageListForm, static_cast<ModuleWindow *>(shownList));
            EXPECT_EQ(form->Timer1->interval(), folder.options().messagePollInterval);
            peer.answer(statusOnly(1));
            form->Timer1Timer();
            EXPECT_EQ(shownList->refreshes, 1);
            shownList->reject();
        });
        return window;
    });
    form->empMsgActionExecute();
    EXPECT_EQ(form->messageListForm, nullptr);
    EXPECT_TRUE(form->newMessageNotice);
    EXPECT_NE(form->palette().color(QPalette::Window), QColor(0xA6, 0xCA, 0xF0));
}

// The offer stands beside the work (it is no modal box) and a click on 是
// reconnects.
TEST_F(SessionFailuresTest, APollThatFailsOffersToReconnect) {
    auto form = loggedIn();
    peer.drop();
    scriptAcceptedLogin(peer);  // the new login, then the employee and branches read again
    form->Timer1Timer();
    ASSERT_TRUE(waitForReconnectOffer());
    ReconnectOfferBox *offer = shownReconnectOffer();
    EXPECT_EQ(offer->msg->text(), "斷線了, 是否從新連線?");
    EXPECT_EQ(QApplication::activeWindow(), form.get()) << "the keyboard stays with the window";
    QString result;
    ModalScript done({readText(result), ModalScript::pressKey(Qt::Key_Escape)});
    QTest::mouseClick(offer->YesButton, Qt::LeftButton);
    EXPECT_TRUE(done.ran());
    EXPECT_EQ(result, "己成功連線");
    EXPECT_EQ(shownReconnectOffer(), nullptr);
    EXPECT_TRUE(form->Timer1->isActive());
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[3].code, Get);
    EXPECT_EQ(requests[4].code, Login);
    EXPECT_EQ(requests[4].connectionNumber, 2);
    EXPECT_EQ(requests[5].code, Get);
    EXPECT_EQ(requests[6].code, List);
}

// A window's request lost the connection and said so: while its message is
// open no offer stands over it; once it is closed the offer stands over the
// window, which keeps the keyboard: the key meant for the window reaches it.
TEST_F(SessionFailuresTest, AfterAWindowsLostConnectionMessageTheOfferLeavesTheKeysToTheWindow) {
    auto form = loggedIn();
    QDialog window(form.get());
    auto *typed = new QLineEdit(&window);
    bool accepted = false;
    QObject::connect(typed, &QLineEdit::returnPressed, [&] { accepted = true; });
    ModalScript work({[&](QWidget *) {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                          typed->setFocus();
                          // The window's request finds the connection lost.
                          form->connection().closeSocket();
                          {
                              ModalScript windowsMessage({[&](QWidget *) {
                                                              form->Timer1Timer();
                                                              QTest::qWait(300);
                                                              EXPECT_EQ(shownReconnectOffer(), nullptr)
                                                                  << "none over the window's message";
                                                          },
                                                          ModalScript::pressKey(Qt::Key_Return)});
                              messageBox("無法連線, 請從新連線.", &window);
                          }
                          ASSERT_TRUE(waitForReconnectOffer()) << "it comes once the message is closed";
                          EXPECT_EQ(shownReconnectOffer()->parentWidget(), &window);
                          for (const Qt::Key key : {Qt::Key_1, Qt::Key_Y, Qt::Key_N, Qt::Key_F4, Qt::Key_Return})
                              QTest::keyClick(QApplication::focusWidget(), key);
                          EXPECT_EQ(typed->text(), "1yn");
                          EXPECT_TRUE(accepted) << "Enter reached the window";
                          EXPECT_NE(shownReconnectOffer(), nullptr) << "no key answered the offer";
                          window.reject();
                      }});
    window.exec();
    EXPECT_TRUE(work.ran());
    EXPECT_EQ(peer.requests().size(), 3u) << "the poll sent nothing";
}

// The offer stands over a window, which the employee closes with Esc: the
// offer goes with it and comes back over the window now in front, which
// holds the keyboard at once; nothing waits for a click.
TEST_F(SessionFailuresTest, AWindowClosedWithEscLeavesTheKeysToTheWindowInFront) {
    auto form = loggedIn();
    QDialog window(form.get());
    auto *typed = new QLineEdit(&window);
    ModalScript work({[&](QWidget *) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        typed->setFocus();
        form->connection().closeSocket();
        form->Timer1Timer();
        ASSERT_TRUE(waitForReconnectOffer());
        ASSERT_EQ(shownReconnectOffer()->parentWidget(), &window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }});
    window.exec();
    EXPECT_TRUE(work.ran());
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(waitForReconnectOffer()) << "offered again over the window in front";
    EXPECT_EQ(shownReconnectOffer()->parentWidget(), form.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }))
        << "the keys go to the window in front";
}

// A click into the window puts the offer behind it; the poll's next turn
// raises it again over that window.
TEST_F(SessionFailuresTest, AnOfferPutBehindItsWindowIsRaisedAtThePollsNextTurn) {
    auto form = loggedIn();
    QDialog window(form.get());
    auto *typed = new QLineEdit(&window);
    int raised = 0;
    ModalScript work({[&](QWidget *) {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                          form->connection().closeSocket();
                          form->Timer1Timer();
                          ASSERT_TRUE(waitForReconnectOffer());
                          ReconnectOfferBox *offer = shownReconnectOffer();
                          QTest::mouseClick(typed, Qt::LeftButton);
                          window.raise();
                          struct RaiseCounter : QObject {
                              int &count;
                              explicit RaiseCounter(int &c) : count(c) {}
                              bool eventFilter(QObject *, QEvent *event) override {
                                  if (event->type() == QEvent::ZOrderChange) ++count;
                                  return false;
                              }
                          } counting(raised);
                          offer->installEventFilter(&counting);
                          form->Timer1Timer();
                          offer->removeEventFilter(&counting);
                          EXPECT_EQ(shownReconnectOffer(), offer) << "the same offer, over the same window";
                      },
                      [&](QWidget *) { window.reject(); }});
    window.exec();
    EXPECT_TRUE(work.ran());
    EXPECT_GE(raised, 1) << "raised over the window again";
}

// 否 to the reconnect offer: it stays away, whichever window the employee
// turns to, until the poll's next turn offers again; nothing is sent
// meanwhile.
TEST_F(SessionFailuresTest, ANoToTheReconnectOfferIsAskedAgainAtTheNextPoll) {
    auto form = loggedIn();
    form->connection().closeSocket();
    form->Timer1Timer();
    ASSERT_TRUE(waitForReconnectOffer());
    QTest::mouseClick(shownReconnectOffer()->NoButton, Qt::LeftButton);
    EXPECT_EQ(shownReconnectOffer(), nullptr);
    ModalScript elsewhere({[&](QWidget *) {
                               QTest::qWait(200);
                               EXPECT_EQ(shownReconnectOffer(), nullptr);
                           },
                           ModalScript::pressKey(Qt::Key_Escape)});
    messageBox("另一個視窗", form.get());
    QTest::qWait(200);
    EXPECT_EQ(shownReconnectOffer(), nullptr);
    form->Timer1Timer();
    ASSERT_TRUE(waitForReconnectOffer());
    EXPECT_EQ(shownReconnectOffer()->msg->text(), "斷線了, 是否從新連線?");
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(peer.requests().size(), 3u) << "nothing sent while down";
}

// Saves in doubt of windows closed while the server was out of reach are
// looked for once the reconnect succeeds: the employee is told, the list
// concerned refreshed, and nothing is left to look for.
TEST_F(SessionFailuresTest, TheReconnectLooksForTheSavesInDoubtOfClosedWindows) {
    auto form = loggedIn();
    form->connection().closeSocket();
    scriptAcceptedLogin(peer);
    peer.answer(markFound("P0012"));
    bool refreshed = false;
    keepPendingDoubt(keptDoubt(freshSaveMark(), "已經儲存%1", "沒有儲存", [&] { refreshed = true; }));
    QString reconnected, told;
    ModalScript done({readText(reconnected), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript result({readText(told), ModalScript::pressKey(Qt::Key_Escape)});
    form->reconnectButtonClick();
    EXPECT_EQ(reconnected, "己成功連線");
    EXPECT_EQ(told, "已經儲存, 編號 P0012");
    EXPECT_EQ(peer.requests().back().code, SaveMark) << "asked by its mark, once connected";
    EXPECT_TRUE(refreshed);
    EXPECT_FALSE(hasPendingDoubts());
}

// The refresh of a doubt kept from a closed window shows a box (a list it
// refreshes holds a search text that cannot be sent), and the poll fires
// while the box is open and settles the doubts kept: nothing crashes, and
// each doubt is asked about and told of once.
TEST_F(SessionFailuresTest, APollSettlingWhileALookupShowsABoxSettlesEachDoubtOnce) {
    auto form = loggedIn();
    const std::size_t before = peer.requests().size();
    peer.answer(markFound(""));
    keepPendingDoubt(keptDoubt(freshSaveMark(), "第一張已經儲存%1", "第一張沒有儲存",
                               [&] { messageBox("「信息」有無法傳送的字元, 請更改.", form.get()); }));
    keepPendingDoubt(keptDoubt(freshSaveMark(), "第二張已經儲存%1", "第二張沒有儲存"));
    QString inner, outer;
    ModalScript lookupBox({[&](QWidget *) {
                               peer.answer(statusOnly(0));
                               peer.answer(markNotFound());
                               form->Timer1Timer();
                               // The poll's settle runs once its turn is over.
                               EXPECT_TRUE(QTest::qWaitFor([&] { return !inner.isEmpty(); }));
                           },
                           ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript innerMessage({readText(inner), ModalScript::pressKey(Qt::Key_Escape)});
    ModalScript outerMessage({readText(outer), ModalScript::pressKey(Qt::Key_Escape)});
    EXPECT_TRUE(settlePendingDoubts(form->connection(), form.get()));
    EXPECT_EQ(inner, "第二張沒有儲存");
    EXPECT_EQ(outer, "第一張已經儲存");
    int asked = 0;
    const auto requests = peer.requests();
    for (std::size_t i = before; i < requests.size(); ++i) asked += requests[i].code == SaveMark ? 1 : 0;
    EXPECT_EQ(asked, 2) << "each mark asked about once";
    EXPECT_FALSE(hasPendingDoubts());
}

// The main window closed while a save in doubt of a closed window is still
// to be looked for: with the server reachable it is looked for first and the
// employee told; out of reach the employee is asked, and a no keeps the
// program running with the doubt.
TEST_F(SessionFailuresTest, ClosingTheProgramLooksForTheSavesInDoubtOfClosedWindowsFirst) {
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "out of reach");
        auto form = loggedIn();
        keepPendingDoubt(keptDoubt(freshSaveMark(), "已經儲存%1", "沒有儲存"));
        if (reachable) peer.answer(markFound(""));
        if (!reachable) {
            form->connection().closeSocket();
            peer.drop();  // the login again
            peer.drop();  // and at the second close
        }
        QString told;
        ModalScript first({readText(told), ModalScript::pressKey(Qt::Key_Escape)});
        form->close();
        if (reachable) {
            EXPECT_EQ(told, "已經儲存");
            EXPECT_FALSE(form->isVisible());
            EXPECT_FALSE(hasPendingDoubts());
            continue;
        }
        EXPECT_EQ(told,
                  "無法連線, 未能確定之前的儲存是否成功, 可能已經儲存.\n"
                  "結束後不會再查看, 請下次登入後先查看列表, 以免重複.\n結束嗎?");
        EXPECT_TRUE(form->isVisible()) << "no: the program goes on";
        EXPECT_TRUE(hasPendingDoubts());
        ModalScript second({ModalScript::pressKey(Qt::Key_Y)});
        form->close();
        EXPECT_TRUE(second.ran());
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(SessionFailuresTest, ALoginRetriedAfterTheCategoryLoadWasLostBuildsItsOwnProductList) {
    registerFakeWindows(opened, true);
    scriptAcceptedLogin(peer);
    peer.drop();  // List "ProductCategory"
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "職員";
    clerk.permission = 1 | 1 << 4;  // logs in, uses the product list, adds nothing
    peer.answer(replyBody([&](WWWconnection &b) {
        putInt32(b, employeeOid + 1);
        packEmployeeWithoutPassword(clerk, b);
        putText(b, "公司");
    }));
    peer.answer(replyBody([&](WWWconnection &b) {
        putInt32(b, Ok);
        packEmployeeWithoutPassword(clerk, b);
    }));
    peer.answer(statusOnly(0));  // List "Branch"
    peer.answer(replyBody([](WWWconnection &b) {
        putInt32(b, 1);
        putInt32(b, 7);
        putText(b, "S");
        putText(b, "文具");
    }));

    TMainForm form(folder.options());
    QString lost;
    ModalScript first = loginAs();
    ModalScript message({readText(lost), ModalScript::pressKey(Qt::Key_Escape)}, 20000);
    ModalScript second({setEdit("id", "CLERK"), setEdit("password", "PW"), ModalScript::pressKey(Qt::Key_F2)}, 20000);
    runLogin(form);
    EXPECT_EQ(lost, "無法連線");
    ASSERT_TRUE(second.ran());
    FakeProductList *list = lastProductList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(clientState().productListForm, static_cast<ProductListWindow *>(list));
    EXPECT_EQ(list->categoryNames, std::vector<std::string>{"文具"});
    EXPECT_FALSE(list->findChild<QAction *>("insertAction")->isEnabled()) << "the clerk's rights, not ADMIN's";
    EXPECT_EQ(list->refreshes, 1);
}

TEST_F(SessionFailuresTest, ReconnectingLogsTheOldSessionOutFirst) {
    auto form = loggedIn();
    scriptAcceptedLogin(peer);
    QString result;
    ModalScript done({readText(result), ModalScript::pressKey(Qt::Key_Escape)});
    form->reconnectButtonClick();
    EXPECT_EQ(result, "己成功連線");
    ASSERT_TRUE(peer.waitForRequests(5));
    const auto requests = peer.requests();
    EXPECT_EQ(requests[3].code, Logout);
    EXPECT_EQ(requests[3].connectionNumber, 1);
    EXPECT_EQ(requests[4].code, Login);
    EXPECT_EQ(requests[4].connectionNumber, 2);

    // A refused reconnect says so and stays disconnected.
    peer.answer(statusOnly(Refused));
    ModalScript refused({readText(result), ModalScript::pressKey(Qt::Key_Escape)});
    form->reconnectButtonClick();
    EXPECT_EQ(result, "密碼錯誤.");
    EXPECT_FALSE(form->connection().isConnected());
}

TEST_F(SessionFailuresTest, AChangedPasswordIsTheOneTheReconnectSends) {
    registerPasswordChange([](QWidget *, WWWconnection &) { return std::optional<std::string>("NEWPW"); });
    auto form = loggedIn();
    ASSERT_TRUE(form->XiButton2->isEnabled());
    form->XiButton2->click();
    scriptAcceptedLogin(peer);
    ModalScript done({ModalScript::pressKey(Qt::Key_Escape)});
    form->reconnectButtonClick();
    ASSERT_TRUE(peer.waitForRequests(5));
    const Bytes login = peer.requests()[4].body;
    const Bytes tail = {'N', 'E', 'W', 'P', 'W', 0};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), login.rbegin()));
}

}  // namespace
