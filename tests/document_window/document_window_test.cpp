// The shared document window against a real server, through a small order
// window: barcodes and codes entered, numbers checked, a line removed, the
// lines saved, and view mode.
#include "client/documents/document_window/document_window.h"
#include "client/documents/item_actions/order_item_sink.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/core/number_text.h"
#include "tests/items/temp_folder.h"
#include "tests/document_support/document_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/script_steps.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The ID column is only 1 wide. Only code, quantity and price can be edited, and quantity and
// price are the number columns checked on entry.
DocumentLayout orderLayout() {
    DocumentLayout layout;
    layout.caption = "測試單";
    layout.helpPage = "client_help/test.htm";
    layout.columns = {{"ID", 1}, {"貨品編號", 80}, {"項目名稱", 200}, {"數量", 60}, {"單價", 70}, {"金額", 80}};
    layout.gridRows = 5;
    layout.editable = {1, 3, 4};
    layout.numbers = {3, 4};
    layout.rightAligned = {3, 4, 5};
    layout.printLastLeftColumn = 2;
    return layout;
}

class OrderWindow : public DocumentWindow {
public:
    // The total label is added in the constructor, so updateTotals has a label to write from the
    // first edit on.
    explicit OrderWindow(std::int32_t branch) : DocumentWindow(nullptr, orderLayout()), branch(branch) {
        totalQuantity = addTotal("totalQuantity", "總數:");
    }

    QLabel *totalQuantity;
    bool headerOk = true;

protected:
    // The sink is moved into the returned lookup, while the two lambdas keep its raw pointer. They
    // stay usable only while that lookup owns the sink.
    ItemLookup itemLookup() override {
        auto sink = std::make_unique<OrderItemSink>(*connection, BarcodeLookupKey::Purchase, branch, *this);
        OrderItemSink *raw = sink.get();
        return {std::move(sink), [raw] { return raw->stockLeft(); }, [raw] { return raw->lastProduct(); }};
    }
    // The picker's row gives the ID at 0, the code at 1, the name at 3 and the price at 4. The
    // line starts at quantity 1, and the returned 3 puts the cursor on the quantity column.
    int takeProduct(int row, const QStringList &picked) override {
        setCell(row, 0, picked[0]);
        setCell(row, 1, picked[1]);
        setCell(row, 2, picked[3]);
        setCell(row, 3, "1");
        setCell(row, 4, picked[4]);
        return 3;
    }
    // Sums the quantity column over the rows holding a product. For example, two scanned pens and
    // one ink give 3.
    void updateTotals() override {
        std::int32_t total = 0;
        for (const int row : productRows(*this)) total += lineQuantity(cell(row, 3));
        totalQuantity->setText(QString::number(total));
    }
    // A test sets headerOk to false to make the save stop at this check.
    bool headerAccepted() override { return headerOk; }

private:
    std::int32_t branch;
};

class DocumentWindowBase : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // Both products are stocked at north, the window's branch, with 30 pens and 4 ink. Those
        // are the numbers stockLeft shows.
        pen = addProduct("P001", "原子筆", "4710001", 12.5f, 30);
        ink = addProduct("P002", "墨水", "4710002", 3.0f, 4);
        window = std::make_unique<OrderWindow>(north);
        // The window uses the fixture's direct connection, not a relayed one.
        window->connection = connection.get();
    }
    void TearDown() override {
        window.reset();
        DocumentWindowTest::TearDown();
    }

    // Fills the barcode box and calls its key handler directly, without a real key event.
    void scan(const QString &code) {
        window->barcode->setText(code);
        window->barcodeKeyPress();
    }

    std::unique_ptr<OrderWindow> window;
    std::int32_t pen = 0;
    std::int32_t ink = 0;
};

} // namespace

TEST_F(DocumentWindowBase, ScansAndCodesMakeLinesAndAnEmptyRowBetweenThemSavesBoth) {
    window->show();
    EXPECT_TRUE(window->barcode->isVisible());
    scan("4710001");
    scan("4710001");
    EXPECT_EQ(window->cell(1, 3), "2");
    EXPECT_EQ(window->stockLeft->text(), "貨品庫存量: 30");

    // Row 2 is left empty between the pen in row 1 and this code in row 3.
    window->setCell(3, 1, "P002");
    window->grid->selectCell(3, 1);
    window->gridKeyDown();
    EXPECT_EQ(window->cell(3, 0).toInt(), ink) << "a code that matches one product takes it without the picker";
    EXPECT_EQ(window->cell(3, 2), "墨水");
    EXPECT_EQ(window->grid->currentGridColumn(), 3) << "on to the quantity";
    EXPECT_EQ(window->stockLeft->text(), "貨品庫存量: 4");
    // 2 pens plus 1 ink make 3.
    EXPECT_EQ(window->totalQuantity->text(), "3");

    window->saveActionExecute();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The empty row 2 is skipped, and each line keeps its product's price.
    EXPECT_EQ(window->savedLines(), (std::vector<DocumentLine>{{pen, 2, 12.5f}, {ink, 1, 3.0f}}));
}

TEST_F(DocumentWindowBase, TypedNumbersAreCheckedAndALineIsRemovedWithoutShrinkingTheGrid) {
    window->show();
    scan("4710001");
    scan("4710002");
    LineGridModel &lines = window->grid->lines();
    QString message;
    {
        ModalScript catcher({readMessage(message)});
        // 99999999999 is beyond int32, so setData refuses it and a message box reports it. The
        // script reads that box's text.
        EXPECT_FALSE(lines.setData(lines.index(0, 3), "99999999999", Qt::EditRole));
        QApplication::processEvents();
        EXPECT_TRUE(catcher.ran());
    }
    EXPECT_EQ(message, "數量 '99999999999' 不是有效的數字.");
    // Model row 0 is grid row 1, the pen's line.
    EXPECT_EQ(window->cell(1, 3), "1") << "the cell keeps its number";
    EXPECT_TRUE(lines.setData(lines.index(0, 3), "5", Qt::EditRole));
    // 5 pens plus 1 ink make 6.
    EXPECT_EQ(window->totalQuantity->text(), "6") << "an edit recomputes the totals";
    EXPECT_FALSE(lines.setData(lines.index(0, 2), "名", Qt::EditRole)) << "the name is not editable";

    const int rowsBefore = window->rows();
    // Row 1, the pen, is removed, and Y answers the confirmation.
    window->currentRow = 1;
    {
        ModalScript yes({ModalScript::pressKey(Qt::Key_Y)});
        window->removeLineClick();
        EXPECT_TRUE(yes.ran());
    }
    // The ink moves up to row 1, the grid keeps its row count, and the total falls to the ink's 1.
    EXPECT_EQ(window->rows(), rowsBefore);
    EXPECT_EQ(window->cell(1, 0).toInt(), ink);
    EXPECT_EQ(window->totalQuantity->text(), "1");

    window->headerOk = false;
    window->saveActionExecute();
    EXPECT_NE(window->result(), QDialog::Accepted) << "the subclass's checks come first";
}

// A stored document shown read-only: no way in for lines (barcode box,
// reader, sheet import, Ctrl+A), so what is printed is what is stored.
TEST_F(DocumentWindowBase, ViewModeHidesTheEntryControlsAndNothingChangesItsLines) {
    // Under its heading, the sheet holds two barcodes with quantities 5 and 1. Importing it would
    // add lines if the window let it.
    TempFolder folder;
    const std::string sheet = (folder.path() / "items.xlsx").string();
    {
        TZelboExcel book;
        book.setCellValue(1, 1, "條碼");
        book.setCellValue(1, 2, "4710001");
        book.setCellValue(2, 2, 5.0);
        book.setCellValue(1, 3, "4710002");
        book.setCellValue(2, 3, 1.0);
        ASSERT_TRUE(book.saveAs(sheet));
    }
    window->showLines({{QString::number(pen), "P001", "原子筆", "4", "12.50", "50"}});
    EXPECT_EQ(window->rows(), 5) << "the grid keeps room for lines";
    window->saveButton->hide();
    window->show();
    for (QWidget *entry : std::initializer_list<QWidget *>{window->barcode, window->readButton,
                                                           window->addItemButton, window->ImportButton})
        EXPECT_FALSE(entry->isVisible()) << entry->objectName().toStdString();
    EXPECT_EQ(window->totalQuantity->text(), "4");
    LineGridModel &lines = window->grid->lines();
    EXPECT_FALSE(lines.flags(lines.index(0, 3)) & Qt::ItemIsEditable);

    // Esc dismisses any box that might appear. Since ran() must stay false, no file dialog or
    // entry message opened at all.
    ModalScript noMessage({ModalScript::pressKey(Qt::Key_Escape)}, 300);
    window->importFile(QString::fromStdString(sheet));
    window->ImportButtonClick();
    scan("4710001");
    window->readButtonClick();
    window->saveActionExecute();
    window->insertItemActionExecute();
    EXPECT_FALSE(noMessage.ran()) << "nothing asked for a file or told of an entry";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->cell(1, 3), "4");
    EXPECT_EQ(window->cell(2, 0), "");
    EXPECT_EQ(window->totalQuantity->text(), "4");
}

TEST_F(DocumentWindowBase, KeysEnterALineCellByCellAndCtrlAStartsTheNextOne) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto typeInto = [&](const QString &text) {
        // The first key opens the cell editor, which takes the rest.
        for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        // Return commits the cell and moves on, and the processed events let any lookup finish
        // before the checks.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    window->grid->setFocus();
    window->grid->selectCell(1, 1);
    // P001 and Return look up the pen and open the quantity cell.
    typeInto("P001");
    EXPECT_EQ(window->cell(1, 2), "原子筆");
    ASSERT_EQ(window->grid->currentGridColumn(), 3) << "on to the quantity, its editor open";
    typeInto("4");
    EXPECT_EQ(window->grid->currentGridColumn(), 4);
    // 2.5 goes into the price, which is not a quantity column, so it is taken. Return in the price
    // column moves to the next row's code.
    typeInto("2.5");
    EXPECT_EQ(window->grid->currentGridRow(), 2) << "the price ends the line";
    EXPECT_EQ(window->grid->currentGridColumn(), 1);
    EXPECT_EQ(window->cell(1, 3), "4");
    EXPECT_EQ(window->totalQuantity->text(), "4");

    // Ctrl+A in the barcode box is the new-line key: it looks up the code
    // typed in the first empty line.
    window->setCell(2, 1, "P002");
    window->barcode->setFocus();
    QTest::keyClick(window->barcode, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(window->cell(2, 2), "墨水");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc in a cell editor undoes the typing only";
}

TEST_F(DocumentWindowBase, AQuantityIsShownTotalledAndSavedAsTypedOrRefusedWithTheCursorLeftOnIt) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scan("4710001");
    // Holds the last accepted text, which each refused case must leave in the cell.
    QString shown = window->cell(1, 3);
    for (const QuantityCase &c : quantityCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        // The cases run in order on the same cell, so each refused one is checked against the last
        // number taken.
        const QString message = typeIntoCell(*window, 1, 3, c.typed);
        if (c.value) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(window->cell(1, 3), c.typed);
            EXPECT_EQ(window->totalQuantity->text(), QString::number(*c.value));
            // The saved line carries the number itself, for example -3 for "-3".
            EXPECT_EQ(window->savedLines().at(0).quantity, *c.value);
            shown = c.typed;
            continue;
        }
        EXPECT_TRUE(message.startsWith("數量")) << message.toStdString();
        EXPECT_EQ(window->cell(1, 3), shown) << "the cell keeps its number";
        QLineEdit *editor = window->grid->openEditor();
        ASSERT_TRUE(editor) << "the cursor stays in the cell";
        EXPECT_EQ(editor->text(), c.typed) << "with the text to correct";
        EXPECT_EQ(window->grid->currentGridColumn(), 3) << "and does not move on";
        // Esc drops the refused text, so the next case opens a fresh editor.
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(window->grid->openEditor()) << "Esc leaves the editor";
        EXPECT_TRUE(window->isVisible()) << "and only the editor";
    }

    // A quantity taken shows as every other quantity does, never as typed.
    const struct {
        const char *typed;
        const char *shown;
    } forms[] = {{"9000", "9,000"}, {"+1,000", "1,000"}, {" -12345 ", "-12,345"}};
    for (const auto &form : forms) {
        EXPECT_EQ(typeIntoCell(*window, 1, 3, form.typed), "");
        EXPECT_EQ(window->cell(1, 3), form.shown) << form.typed;
    }

    // Ctrl+A in an open editor selects its text; it starts no line.
    window->grid->selectCell(2, 1);
    window->grid->startEditing();
    QLineEdit *editor = window->grid->openEditor();
    ASSERT_TRUE(editor);
    editor->setText("P00");
    // Clearing the selection first means any selection afterwards comes from Ctrl+A alone.
    editor->deselect();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(editor->selectedText(), "P00");
    // Row 2's ID stays empty, so no lookup ran.
    EXPECT_EQ(window->cell(2, 0), "") << "nothing looked up";
}

TEST_F(DocumentWindowBase, F2StoresTheCellStillBeingTypedOrStaysOnItWhenItIsRefused) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scan("4710001");
    // Leaves text in the quantity editor uncommitted, as F2 will find it.
    const auto typeWithoutEnter = [&](const QString &text) {
        window->grid->selectCell(1, 3);
        window->grid->startEditing();
        window->grid->openEditor()->setText(text);
    };
    typeWithoutEnter("abc");
    QString message;
    {
        ModalScript catcher({readMessage(message)});
        // F2 commits the open editor first. "abc" fails the quantity check, so the save stops
        // there.
        QTest::keyClick(window->grid->openEditor(), Qt::Key_F2);
        QApplication::processEvents();
    }
    EXPECT_EQ(message, "數量 'abc' 不是有效的數字.");
    EXPECT_TRUE(window->isVisible()) << "nothing saved";
    ASSERT_TRUE(window->grid->openEditor());
    EXPECT_EQ(window->grid->openEditor()->text(), "abc");

    window->grid->openEditor()->setText("7");
    // The window is activated again after the message box, so the key reaches the editor.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->grid->openEditor(), Qt::Key_F2);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // 7 replaces the pen's 1 and is saved at the pen's price of 12.5.
    EXPECT_EQ(window->savedLines(), (std::vector<DocumentLine>{{pen, 7, 12.5f}}));
    EXPECT_EQ(window->totalQuantity->text(), "7");
}

TEST_F(DocumentWindowBase, ACodeThatDoesNotNameItsProductIsAQuestionBeforeTheSave) {
    window->show();
    scan("4710001");
    LineGridModel &lines = window->grid->lines();
    lines.setData(lines.index(0, 3), "6", Qt::EditRole);
    // Setting the code through the model starts no lookup, so row 1 keeps the pen's ID under the
    // ink's code.
    lines.setData(lines.index(0, 1), "P002", Qt::EditRole);  // typed over, no Enter

    QString question;
    {
        // Reads the question's label, then answers Yes to look the code up.
        ModalScript lookUp({[&](QWidget *box) { question = box->findChild<QLabel *>()->text(); },
                            ModalScript::click("YesButton")});
        window->saveActionExecute();
        EXPECT_TRUE(lookUp.ran());
    }
    EXPECT_TRUE(question.startsWith("第 1 行的貨品編號 'P002' 還未查找.")) << question.toStdString();
    // The save stops after the lookup, so the changed line is seen before it is stored.
    EXPECT_NE(window->result(), QDialog::Accepted) << "the line looked up is shown before it is saved";
    EXPECT_EQ(window->cell(1, 0).toInt(), ink) << "not the pen it held before";
    EXPECT_EQ(window->cell(1, 3), "6") << "the quantity typed stays";

    // A code typed and never looked up, with a quantity: left out on request.
    window->setCell(3, 1, "P001");
    window->setCell(3, 3, "4");
    {
        // No declines the lookup, and Yes then agrees to leave the row out. Both scripts must run.
        ModalScript no({ModalScript::click("NoButton")});
        ModalScript leaveOut({ModalScript::click("YesButton")});
        window->saveActionExecute();
        EXPECT_TRUE(no.ran());
        EXPECT_TRUE(leaveOut.ran());
    }
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Only the ink line is saved, with its quantity of 6 at the ink's price of 3.
    EXPECT_EQ(window->savedLines(), (std::vector<DocumentLine>{{ink, 6, 3.0f}}));
    EXPECT_EQ(window->cell(3, 1), "") << "the row left out is gone from the grid too";
}

TEST_F(DocumentWindowBase, EscAsksBeforeUnsavedLinesAreLostAndAnEmptyWindowClosesAtOnce) {
    window->show();
    // With no lines entered, reject closes the window without a question.
    window->reject();
    EXPECT_FALSE(window->isVisible()) << "nothing entered: no question";

    window->show();
    scan("4710001");
    {
        // No keeps the window open with its scanned line.
        ModalScript stay({ModalScript::click("NoButton")});
        window->reject();
        EXPECT_TRUE(stay.ran());
    }
    EXPECT_TRUE(window->isVisible());
    {
        // Yes accepts losing the line, and the window closes.
        ModalScript leave({ModalScript::click("YesButton")});
        window->reject();
        EXPECT_TRUE(leave.ran());
    }
    EXPECT_FALSE(window->isVisible());
}
