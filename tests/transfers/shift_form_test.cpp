// The transfer window through its list against a real server: a new
// transfer entered by barcode and code and shown again with its number, the
// branch checks, lines that move nothing, a refused transfer shown again, and
// a saved transfer viewed.
#include "client/documents/transfers/shift_form.h"
#include "client/documents/transfers/shift_list_form.h"
#include "client/documents/document_window/branch_boxes.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/state/client_state.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"
#include "tests/transfers/transfer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The windows wait on server round trips under the sanitizers.
constexpr int patience = 60000;

// Helpers for the transfer window tests. They set text and call the form's handlers directly, so
// they need no key events and no active window.
class ShiftForm : public TransferWindowTest {
protected:
    // A step on the transfer window that opened.
    static ModalScript::Step onForm(std::function<void(TShiftForm &)> work) {
        // The step gets whatever modal window its script took. If that is not a TShiftForm (a
        // message box taken out of turn), ASSERT_NE fails and returns before work runs.
        return [work](QWidget *modal) {
            auto *form = qobject_cast<TShiftForm *>(modal);
            ASSERT_NE(form, nullptr);
            work(*form);
        };
    }
    static void scan(TShiftForm &form, const QString &barcode) {
        form.barcode->setText(barcode);
        form.barcodeKeyPress();
    }
    // The cell is selected before gridKeyDown, which is given no row or column of its own.
    static void enterCode(TShiftForm &form, int row, const QString &code) {
        form.setCell(row, 1, code);
        form.grid->selectCell(row, 1);
        form.gridKeyDown();
    }
};

// Runs once on the transfer window shown in view mode. A saved transfer is
// shown again at once, with no event loop in between for a ModalScript to
// see it closed.
class ViewModeWatch {
public:
    // Unlike ModalScript it claims nothing and ignores which window was modal at the start. It
    // fires on the first visible modal TShiftForm whose save button is hidden, so a new transfer's
    // form is passed over.
    explicit ViewModeWatch(std::function<void(TShiftForm &)> work) : work(std::move(work)) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *form = qobject_cast<TShiftForm *>(QApplication::activeModalWidget());
            if (!form || !form->saveButton->isHidden() || !form->isVisible()) return;
            timer.stop();
            ran = true;
            this->work(*form);
        });
        timer.start();
    }
    bool ran = false;

private:
    std::function<void(TShiftForm &)> work;
    QTimer timer;
};

// Modal windows in order: the form, taken by entry; inside entry, the message for a code entered
// with no receiving branch, taken by message; after F2, the saved transfer in view mode, caught by
// view.
TEST_F(ShiftForm, ANewTransferMovesStockAndIsShownAgainWithItsNumber) {
    QString noReceiver;
    QStringList shownAgain;
    ModalScript entry({onForm([&](TShiftForm &form) {
                           EXPECT_EQ(form.from->currentText(), "北倉") << "the employee's own branch";
                           EXPECT_FALSE(form.from->isEnabled());
                           EXPECT_TRUE(form.to->isEnabled());
                           EXPECT_EQ(form.to->currentIndex(), -1);
                           EXPECT_EQ(form.employee->text(), "ADMIN");
                           enterCode(form, 1, "P002");  // nothing looked up yet
                           EXPECT_EQ(form.cell(1, 0), "");
                           form.setCell(1, 1, "");  // the code is taken back, or the save would ask about it

                           // With a receiving branch chosen, scans are looked up; two scans of one
                           // barcode make one line of quantity 2.
                           form.to->setCurrentIndex(1);
                           scan(form, "4710001");
                           scan(form, "4710001");
                           EXPECT_FALSE(form.to->isEnabled()) << "the first line fixes the receiving branch";
                           enterCode(form, 3, "P002");
                           EXPECT_EQ(form.stockLeft->text(), "貨品庫存量: 8");
                           form.setCell(3, 2, "5");
                           form.refreshTotals();
                       }),
                       ModalScript::pressKey(Qt::Key_F2)}, patience);
    ModalScript message({readMessage(noReceiver)}, patience);
    ViewModeWatch view([&](TShiftForm &form) {
                          shownAgain << form.id->text() << form.cancelButton->text()
                                     << (form.printButton->isVisible() ? "print" : "")
                                     << (form.barcode->isVisible() ? "barcode" : "");
                          // Columns 2 to 4 are quantity, cost and name. Row 2 was left empty, so
                          // it reads //.
                          for (int row = 1; row <= 3; ++row)
                              shownAgain << form.cell(row, 2) + "/" + form.cell(row, 3) + "/" + form.cell(row, 4);
                          // reject() ends the view's exec(), letting insertActionExecute return to
                          // the checks below.
                          form.reject();
                      });
    list->insertActionExecute();
    EXPECT_TRUE(view.ran);
    EXPECT_EQ(noReceiver, "請先選擇調至倉庫");
    EXPECT_EQ(shownAgain, (QStringList{"TN0", "退出", "print", "", "2/12.50/原子筆", "//", "5/3/墨水"}))
        << "scans merge and keep the value of one; a code line shows the cost in the form of a scanned one";

    // 30 pens start at the north branch, as the next test finds with nothing stored; the merged
    // line moved 2, leaving 28.
    EXPECT_EQ(stockAt(pen, north), 28);
    EXPECT_EQ(stockAt(pen, south), 2);
    EXPECT_EQ(stockAt(ink, south), 5);
    const QStringList row = list->grid->grid().row(1);
    // From column 2: number, both branches, a flag, and the total quantity 2 + 5 = 7.
    EXPECT_EQ(row.mid(2), (QStringList{"TN0", "北倉", "南倉", "否", "7"}));
    EXPECT_EQ(stored<Shift>(row[0].toInt()).items, (std::vector<ShItem>{{2, pen}, {5, ink}}))
        << "the empty row between the lines is skipped, not the end";
}

TEST_F(ShiftForm, ChecksBeforeAnythingIsSent) {
    QString same;
    QString nothing;
    QString shortage;
    // One entry script meets three refusals in turn. Each message goes to the oldest waiting
    // message script. The form, closed after the shortage and shown again, goes to again.
    ModalScript entry({onForm([&](TShiftForm &form) {
                           form.to->setCurrentIndex(0);
                           scan(form, "4710001");
                           EXPECT_EQ(form.cell(1, 0), "") << "the same branch on both sides";
                           form.to->setCurrentIndex(2);
                           scan(form, "4710001");
                           // A quantity of 0 is refused at F2 with the form still open, so the
                           // next step finds it visible.
                           form.setCell(1, 2, "0");
                       }),
                       ModalScript::pressKey(Qt::Key_F2),
                       onForm([](TShiftForm &form) {
                           QLineEdit *editor = form.grid->openEditor();
                           ASSERT_TRUE(editor) << "the cursor waits in the quantity";
                           // 31 is one more than the 30 pens in stock, so this save is refused for
                           // a shortage.
                           editor->setText("31");
                       }),
                       ModalScript::pressKey(Qt::Key_F2)}, patience);
    ModalScript sameMessage({readMessage(same)}, patience);
    ModalScript nothingMessage({readMessage(nothing)}, patience);
    ModalScript shortageMessage({readMessage(shortage)}, patience);
    ModalScript again({onForm([](TShiftForm &form) {
        EXPECT_EQ(form.cell(1, 2), "31") << "shown again with what was entered";
        EXPECT_EQ(form.to->currentText(), "西倉");
        // Called directly on the form inside this step rather than given as a separate script
        // step.
        leaveUnsaved()(&form);
    })}, patience);
    list->insertActionExecute();
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(same, "分行不能相同.");
    EXPECT_EQ(nothing, "貨品 '原子筆' 的數量必須大於 0.");
    EXPECT_EQ(shortage, "原子筆 沒有足夠庫存");
    // Still 30: none of the refusals sent a transfer.
    EXPECT_EQ(stockAt(pen, north), 30);
    EXPECT_EQ(list->grid->grid().rows(), 1) << "nothing stored, no row added";
}

TEST_F(ShiftForm, TheSameBranchTwiceKeepsTheCodeTypedInTheGridAndTheBarcodeBox) {
    QString fromGrid, fromBox, codeKept, barcodeKept;
    // Here the code and barcode go in as real key events, so the window is activated first and
    // keys go to whatever holds the focus.
    ModalScript entry({onForm([&](TShiftForm &form) {
                           form.to->setCurrentIndex(0);  // 北倉, as the sending branch
                           form.activateWindow();
                           QTest::qWaitForWindowActive(&form, 2000);
                           form.grid->selectCell(1, 1);
                           form.grid->setFocus();
                           // The focus widget is asked again for each character, so later keys
                           // reach whatever took the focus after the first one.
                           for (const QChar typed : QStringLiteral("P001"))
                               QTest::keyClicks(QApplication::focusWidget(), typed);
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                           // qWaitFor spins the event loop, letting gridMessage find the message,
                           // read it and press Escape; the wait ends once its text is filled.
                           ASSERT_TRUE(QTest::qWaitFor([&] { return !fromGrid.isEmpty(); }, patience));
                           // The 50 ms lets events queued after the message closed run before the
                           // kept code is read.
                           QTest::qWait(50);
                           codeKept = form.cell(1, 1);
                           form.barcode->setFocus();
                           QTest::keyClicks(form.barcode, "4710001");
                           QTest::keyClick(form.barcode, Qt::Key_Return);
                           ASSERT_TRUE(QTest::qWaitFor([&] { return !fromBox.isEmpty(); }, patience));
                           QTest::qWait(50);
                           barcodeKept = form.barcode->text();
                       }),
                       leaveUnsaved()},
                      patience);
    // Made after entry, so entry takes the form and these two take the two messages in the order
    // they open.
    ModalScript gridMessage({readMessage(fromGrid)}, patience);
    ModalScript boxMessage({readMessage(fromBox)}, patience);
    list->insertActionExecute();
    EXPECT_EQ(fromGrid, "分行不能相同.");
    EXPECT_EQ(fromBox, "分行不能相同.");
    EXPECT_EQ(codeKept, "P001");
    EXPECT_EQ(barcodeKept, "4710001");
}

TEST_F(ShiftForm, ALostConnectionBringsTheWindowBackWithItsLines) {
    QString lost;
    ModalScript entry({onForm([&](TShiftForm &form) {
                           form.to->setCurrentIndex(1);
                           scan(form, "4710001");
                           server->stop();
                       }),
                       ModalScript::pressKey(Qt::Key_F2)},
                      patience);
    // The server was gone before the transfer went out: nothing is in doubt.
    ModalScript lostMessage({readMessage(lost)}, patience);
    // After the message the form is closed and shown again, still a new transfer, so this fresh
    // script takes it.
    ModalScript again({onForm([](TShiftForm &form) {
                          EXPECT_TRUE(form.saveButton->isVisibleTo(&form)) << "still a new transfer";
                          EXPECT_EQ(form.cell(1, 1), "P001");
                          leaveUnsaved()(&form);
                      })},
                      patience);
    list->insertActionExecute();
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(lost, "無法連線, 請從新連線.");
    // 1, as in the refused saves above: no row was added.
    EXPECT_EQ(list->grid->grid().rows(), 1);
}

TEST_F(ShiftForm, ASavedTransferIsOnlyShown) {
    // A 6-pen transfer is stored before any window opens. The search and selection make it row 1,
    // which updateActionExecute shows.
    transferPens(north, south, 6);
    list->searchButtonClick();
    list->grid->selectGridRow(1);
    QStringList shown;
    ModalScript view({onForm([&](TShiftForm &form) {
        shown << form.id->text() << form.employee->text() << form.from->currentText() << form.to->currentText()
              << QString::number(form.from->count() + form.to->count()) << form.cell(1, 1) << form.cell(1, 2)
              << form.cell(1, 3) << form.totalQuantity->text();
        EXPECT_FALSE(form.saveButton->isVisible());
        EXPECT_FALSE(form.to->isEnabled());
        EXPECT_FALSE(form.grid->lines().flags(form.grid->lines().index(0, 2)) & Qt::ItemIsEditable);
        EXPECT_FALSE(form.ImportButton->isVisible()) << "a stored transfer takes no lines";
        // Clicked although the button is hidden, to show that the handler itself asks for no file.
        form.ImportButtonClick();
        form.reject();
    })}, patience);
    // 300 ms is 30 polls. view, the older script, takes the form, so this one can only take a
    // window opened from inside view's step, such as a dialog from the click.
    ModalScript nothingAsked({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    list->updateActionExecute();
    EXPECT_TRUE(view.ran());
    EXPECT_FALSE(nothingAsked.ran()) << "no file asked for, no message";
    EXPECT_EQ(shown, (QStringList{"TN0", "Adminstrator", "北倉", "南倉", "2", "P001", "6", "12.50", "6"}));
}

// A transfer of the same lines was stored just before, from elsewhere (the
// list does not show it): it is never taken for the transfer of a save whose
// request was dropped.
TEST_F(ShiftForm, ATransferCutOffAtSaveComesBackWithItsLinesAndIsNeverStoredTwice) {
    // Requests now go through a relay that can cut the connection at a chosen point of the next
    // request.
    list->setConnection(&relayedConnection());
    Shift lookAlike;
    lookAlike.from = north;
    lookAlike.to = south;
    lookAlike.employee = server->adminOid();
    lookAlike.items = {{3, pen}};
    ASSERT_TRUE(insertTransfer(*connection, lookAlike).stored());
    // Each case stores one more transfer of 3 pens. The first is cut before reaching the server,
    // the second after the server committed it.
    const std::pair<CuttingProxy::Cut, QString> cases[] = {
        {CuttingProxy::Cut::beforeServer, "連線已恢復, 單據沒有儲存, 請再儲存."},
        {CuttingProxy::Cut::afterCommit, "連線中斷前單據已經儲存%1, 不會再儲存一次."},
    };
    int transfers = 0;
    for (const auto &[cut, afterReconnect] : cases) {
        QString lost, told, quantityAgain, numberShown;
        // cut is copied through an init-capture, since before C++20 a lambda cannot capture a
        // structured binding.
        ModalScript entry({onForm([&, cut = cut](TShiftForm &form) {
                               form.to->setCurrentIndex(2);
                               scan(form, "4710001");
                               form.setCell(1, 2, "3");
                               // Armed inside the step, so the cut falls on the save sent by the
                               // F2 step that follows.
                               relayed->relay.cutNext(cut);
                           }),
                           ModalScript::pressKey(Qt::Key_F2)}, patience);
        ModalScript lostMessage({readMessage(lost)}, patience);
        ModalScript toldMessage({readMessage(told)}, patience);
        // Only the case cut before the server brings the form back for a second F2. After a commit
        // the transfer is found stored and shown.
        std::unique_ptr<ModalScript> again;
        if (cut == CuttingProxy::Cut::beforeServer)
            again = std::make_unique<ModalScript>(
                std::vector<ModalScript::Step>{onForm([&](TShiftForm &form) { quantityAgain = form.cell(1, 2); }),
                                               ModalScript::pressKey(Qt::Key_F2)},
                patience);
        ViewModeWatch view([&](TShiftForm &form) {
            numberShown = form.id->text();
            form.reject();
        });
        list->insertActionExecute();

        // Each case ends with one more transfer stored: by the second F2 in the first case, by the
        // committed save in the second.
        ++transfers;
        EXPECT_EQ(lost, "無法連線, 請從新連線.");
        EXPECT_EQ(told, cut == CuttingProxy::Cut::afterCommit ? afterReconnect.arg(numbered("Shift")) : afterReconnect);
        if (again) {
            EXPECT_EQ(quantityAgain, "3") << "the window came back with its lines";
        }
        EXPECT_EQ(countRows("Shift"), transfers + 1);
        // Each stored transfer moves 3 of the 30 pens out of the north branch, the look-alike
        // included: 24 after the first case, 21 after the second.
        EXPECT_EQ(stockAt(pen, north), 30 - 3 * (transfers + 1));
        // Found stored, the list shows what the server lists, the transfer
        // stored before included.
        ASSERT_EQ(list->grid->grid().rows(),
                  1 + (cut == CuttingProxy::Cut::afterCommit ? countRows("Shift") : transfers));
        // The number in view mode must equal the one in column 2 of the list's first row.
        EXPECT_EQ(numberShown, list->grid->grid().cell(1, 2)) << "the stored transfer is shown";
        EXPECT_FALSE(numberShown.isEmpty());
    }
}

// A transfer went in but its reply was lost, and the server could not be
// reached to find out; the quantity was changed before saving again. The
// transfer is found stored and not sent again, and since a transfer cannot
// be changed, the employee is told to enter the difference as a new one.
TEST_F(ShiftForm, AQuantityChangedWhileATransferIsInDoubtIsLeftForANewTransfer) {
    list->setConnection(&relayedConnection());
    QString told;
    // This save is committed but its reply is cut, so the transfer is left in doubt.
    ModalScript entry({onForm([&](TShiftForm &form) {
                           form.to->setCurrentIndex(2);
                           scan(form, "4710001");
                           form.setCell(1, 2, "3");
                           relayed->relay.cutNext(CuttingProxy::Cut::afterCommit);
                       }),
                       ModalScript::pressKey(Qt::Key_F2)},
                      patience);
    // The next request is armed to be cut while this message is open, so the check whether the
    // transfer was stored cannot reach the server either.
    ModalScript lostMessage({run([&] { relayed->relay.cutNext(CuttingProxy::Cut::beforeServer); }),
                             ModalScript::pressKey(Qt::Key_Escape)},
                            patience);
    // Its text is not checked; Escape lets the form come back for edited.
    ModalScript unsettledMessage({ModalScript::pressKey(Qt::Key_Escape)}, patience);
    // The quantity becomes 4 before F2 saves again; this save finds the first transfer stored.
    ModalScript edited({onForm([](TShiftForm &form) { form.setCell(1, 2, "4"); }), ModalScript::pressKey(Qt::Key_F2)},
                       patience);
    ModalScript toldMessage({readMessage(told)}, patience);
    // Closes the stored transfer as soon as it is shown in view mode.
    ViewModeWatch view([](TShiftForm &form) { form.reject(); });
    list->insertActionExecute();

    EXPECT_EQ(told, "連線中斷前單據已經儲存" + numbered("Shift") + ", 不會再儲存一次.\n之後的修改沒有儲存, 如有差額, 請以新調貨單輸入.");
    EXPECT_EQ(countRows("Shift"), 1);
    // 27 is 30 less the 3 of the committed save; the 4 was never stored.
    EXPECT_EQ(stockAt(pen, north), 30 - 3);
}

}  // namespace

TEST_F(ShiftForm, QuantitiesAreShownTotalledAndStoredAlikeOrRefused) {
    // Made directly, without the list, with branches filled into both boxes; the receiving box is
    // enabled by hand and set to index 1.
    TShiftForm window(nullptr);
    window.connection = connection.get();
    fillNewDocumentBranch(window.from, *list->branch);
    fillNewDocumentBranch(window.to, *list->branch);
    window.to->setEnabled(true);
    window.to->setCurrentIndex(1);
    window.show();
    // Shown and active before typing, since typed keys reach only the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    scan(window, "4710001");
    ASSERT_EQ(window.cell(1, 0).toInt(), pen);
    // All cases use the same line, each typed over the last, so before holds what a refused case
    // must leave in the cell.
    for (const QuantityCase &c : quantityCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = window.cell(1, 2);
        const QString message = typeIntoCell(window, 1, 2, c.typed);
        if (!c.value || *c.value <= 0) {  // a transfer moves at least one unit
            expectQuantityRefused(window, 1, 2, before, c.typed, message);
            continue;
        }
        EXPECT_EQ(message, "");
        EXPECT_EQ(window.cell(1, 2), c.typed);
        EXPECT_EQ(window.totalQuantity->text(), QString::number(*c.value));
        Shift transfer;
        // The record comes from getRecord and transferItems and is stored directly with
        // insertTransfer, so the stored quantity can be compared with what was typed.
        window.getRecord(transfer);
        transfer.from = north;
        transfer.to = selectedDocumentBranch(*window.to);
        transfer.employee = server->adminOid();
        transfer.items = window.transferItems();
        // Read before each insert, since every accepted case takes more pens out of the north
        // branch.
        const std::int32_t stockBefore = stockAt(pen, north);
        const InsertedTransfer inserted = insertTransfer(*connection, transfer);
        ASSERT_TRUE(inserted.stored()) << inserted.text.toStdString();
        EXPECT_EQ(stored<Shift>(inserted.status).items.at(0).quantity, *c.value);
        EXPECT_EQ(stockAt(pen, north), stockBefore - *c.value);
    }
    // 16 characters fit a four-digit year, month and day with separators, a space, and hour and
    // minute with a colon; a day-period mark would make the text longer.
    EXPECT_EQ(window.transDate->text().size(), 16) << "2026/12/13 17:55: no day-period letter";
}
