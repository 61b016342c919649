// A clerk entering items while the connection is cut: a barcode whose own
// look-up lost the connection stays in its box and the next Enter finds it;
// the offer to reconnect that follows never takes the keys meant for the
// window, and a click still answers it.
#include "client/documents/purchase/po_form.h"
#include "client/documents/sales/so_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/state/client_state.h"
#include "tests/document_support/document_fixture.h"
#include "tests/main_window_support/client_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class EntryAfterCut : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        pen = addProduct("P001", "原子筆", "4710001", 12.5f, 30);
        ink = addProduct("P002", "墨水", "4710002", 3.0f, 4);
        Employee clerk;
        clerk.id = "CLERK";
        clerk.name = "店員";
        clerk.branch = north;
        clerk.permission = 0b111;  // log in, purchase orders, sales
        clerk.insertPermission = 0b11;
        clerk.oid = server->addEmployee(clerk, "PW");
        clientState().currentEmployee = clerk;
    }

    std::int32_t pen = 0;
    std::int32_t ink = 0;
};

// The control a clerk's keys reach. The offscreen platform gives the
// keyboard back to no window once a box closes; where none has it, the
// window takes it back, as a window manager gives it back to the window
// under the box.
QWidget *keyboard(QWidget *window) {
    if (!QApplication::activeWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    return QApplication::focusWidget();
}
void typeAtKeyboard(QWidget *window, const QString &text) { QTest::keyClicks(keyboard(window), text); }
void pressAtKeyboard(QWidget *window, Qt::Key key) { QTest::keyClick(keyboard(window), key); }

// A new purchase order or sale of the branch on the connection.
template <class OrderForm>
std::unique_ptr<DocumentWindow> newOrderWindow(WWWconnection &connection, std::int32_t branch) {
    auto window = std::make_unique<OrderForm>(nullptr);
    window->connection = &connection;
    window->lookupBranch = branch;
    return window;
}

// Enter on the barcode in the box while the relay cuts its look-up; the
// message the window shows is closed with Enter, as a clerk does.
QString enterCutOff(QWidget *window, CuttingProxy &relay, CuttingProxy::Cut cut) {
    relay.cutNext(cut);
    QString lost;
    ModalScript message({readText(lost), ModalScript::pressKey(Qt::Key_Return)});
    pressAtKeyboard(window, Qt::Key_Return);
    return lost;
}

}  // namespace

// Cut before the server saw the look-up or after it answered: the barcode
// stays, and the next Enter logs in again by itself and takes its line once.
TEST_F(EntryAfterCut, ABarcodeWhoseLookUpLostTheConnectionStaysForTheNextEnter) {
    struct Window {
        const char *what;
        std::unique_ptr<DocumentWindow> (*open)(WWWconnection &, std::int32_t branch);
    };
    const Window windows[] = {{"purchase order", newOrderWindow<TPOForm>}, {"sale", newOrderWindow<TSOForm>}};
    for (const Window &kind : windows) {
        for (const CuttingProxy::Cut cut : {CuttingProxy::Cut::beforeServer, CuttingProxy::Cut::afterCommit}) {
            SCOPED_TRACE(std::string(kind.what) + (cut == CuttingProxy::Cut::beforeServer ? ", before" : ", after"));
            const std::unique_ptr<DocumentWindow> window = kind.open(relayedConnection("CLERK", "PW"), north);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            window->barcode->setFocus();
            typeAtKeyboard(window.get(), " 4710002");

            EXPECT_EQ(enterCutOff(window.get(), relayed->relay, cut), "無法連線, 請從新連線.");
            EXPECT_EQ(window->barcode->text(), "4710002") << "kept, trimmed";
            EXPECT_EQ(window->cell(1, 1), "");
            EXPECT_FALSE(relayed->connection().isConnected());

            ModalScript noMessage({ModalScript::pressKey(Qt::Key_Escape)}, 300);
            pressAtKeyboard(window.get(), Qt::Key_Return);
            EXPECT_FALSE(noMessage.ran());
            EXPECT_TRUE(relayed->connection().isConnected());
            EXPECT_EQ(window->cell(1, 1), "P002");
            EXPECT_EQ(window->cell(1, 3), "1") << "the look-up that was cut added nothing";
            EXPECT_EQ(window->cell(2, 1), "");
            EXPECT_EQ(window->barcode->text(), "") << "emptied for the next scan";
            window->hide();
        }
    }
}

// The clerk's purchase order open over the main window, both on one
// connection through the relay, as in the program.
class OfferOverAWindow : public EntryAfterCut {
protected:
    void SetUp() override {
        EntryAfterCut::SetUp();
        relay = std::make_unique<CuttingProxy>(server->port());
        folder.pointAt(relay->address());
        main = std::make_unique<TMainForm>(folder.options());
        ModalScript login({setEdit("id", "CLERK"), setEdit("password", "PW"), ModalScript::pressKey(Qt::Key_F2)},
                          20000);
        runLogin(*main);
        ASSERT_TRUE(main->isVisible());
        ASSERT_TRUE(main->Timer1->isActive());
    }
    void TearDown() override {
        main.reset();
        relay.reset();
        EntryAfterCut::TearDown();
    }

    // Runs `steps` while the clerk's new purchase order is open.
    void inOrderWindow(const std::function<void(TPOForm &)> &steps) {
        TPOForm window(main.get());
        window.connection = &main->connection();
        window.lookupBranch = north;
        ModalScript script({[&](QWidget *) {
                                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                                window.barcode->setFocus();
                                steps(window);
                            },
                            leaveUnsaved()});
        window.exec();
        EXPECT_TRUE(script.ran());
    }

    ClientFolder folder;
    std::unique_ptr<CuttingProxy> relay;
    std::unique_ptr<TMainForm> main;
};

// The window's "無法連線" message closed with Enter: the offer stands over
// the window without the keyboard, and the next Enter, meant for the
// barcode, looks it up (logging in again), which also ends the offer.
TEST_F(OfferOverAWindow, EnterAfterTheLostConnectionMessageGoesToTheWindowNotToTheOffer) {
    inOrderWindow([&](TPOForm &window) {
        typeAtKeyboard(&window, "4710002");
        EXPECT_EQ(enterCutOff(&window, *relay, CuttingProxy::Cut::beforeServer), "無法連線, 請從新連線.");
        main->Timer1Timer();  // the poll's turn
        ASSERT_TRUE(waitForReconnectOffer());
        ReconnectOfferBox *offer = shownReconnectOffer();
        EXPECT_EQ(offer->msg->text(), "斷線了, 是否從新連線?");
        EXPECT_EQ(offer->parentWidget(), &window) << "over the window in front";
        EXPECT_EQ(QApplication::focusWidget(), window.barcode);

        pressAtKeyboard(&window, Qt::Key_Return);
        EXPECT_EQ(window.cell(1, 1), "P002");
        EXPECT_EQ(window.cell(1, 3), "1");
        EXPECT_TRUE(main->connection().isConnected());
        EXPECT_EQ(shownReconnectOffer(), nullptr) << "connected again: nothing left to offer";
    });
}

// The poll itself finds the connection cut while the clerk types: the keys
// that answered a question box (Y, N, Enter) reach the
// barcode box and leave the offer standing; a click on 是 reconnects.
TEST_F(OfferOverAWindow, TypingWhileTheOfferStandsReachesTheWindowAndAClickAnswersIt) {
    inOrderWindow([&](TPOForm &window) {
        relay->cutNext(CuttingProxy::Cut::afterCommit);
        main->Timer1Timer();
        ASSERT_TRUE(waitForReconnectOffer());
        typeAtKeyboard(&window, "NY");
        EXPECT_EQ(window.barcode->text(), "NY");
        {
            // Unknown, and said so by the window after logging in again.
            QString unknown;
            ModalScript message({readText(unknown), ModalScript::pressKey(Qt::Key_Return)});
            pressAtKeyboard(&window, Qt::Key_Return);
            EXPECT_EQ(unknown, "找不到條碼.");
        }
        EXPECT_EQ(shownReconnectOffer(), nullptr);

        relay->cutNext(CuttingProxy::Cut::beforeServer);
        main->Timer1Timer();
        ASSERT_TRUE(waitForReconnectOffer());
        typeAtKeyboard(&window, "4710001");
        EXPECT_NE(shownReconnectOffer(), nullptr) << "typing answers nothing";
        QString reconnected;
        ModalScript done({readText(reconnected), ModalScript::pressKey(Qt::Key_Return)});
        QTest::mouseClick(shownReconnectOffer()->YesButton, Qt::LeftButton);
        EXPECT_TRUE(done.ran());
        EXPECT_EQ(reconnected, "己成功連線");
        EXPECT_TRUE(main->connection().isConnected());
        EXPECT_EQ(shownReconnectOffer(), nullptr);

        EXPECT_EQ(window.barcode->text(), "4710001");
        pressAtKeyboard(&window, Qt::Key_Return);
        EXPECT_EQ(window.cell(1, 1), "P001");
    });
}
