// The item entry against a real server: barcode look-ups merged into order
// lines, the barcode box, the hand-held reader and an item sheet, and a
// connection lost in the middle of an entry.
#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/item_actions/entry_progress_box.h"
#include "client/documents/item_actions/item_entry_actions.h"
#include "client/documents/item_actions/order_item_sink.h"
#include "client/documents/item_actions/transfer_item_sink.h"
#include "client/documents/items/order_lines.h"
#include "client/documents/items/transfer_lines.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/records/record_access.h"
#include "server/handlers/record_handlers.h"
#include "tests/items/line_table.h"
#include "tests/items/temp_folder.h"
#include "tests/server_support/test_server.h"
#include "tests/support/modal_script.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The text of the next message box, closed with its button.
class MessageCatcher {
public:
    // The script acts on the next modal box. Its first step gathers the text of every non-empty
    // label, joined with no separator; its second presses Escape to close the box.
    MessageCatcher()
        : script({[this](QWidget *box) {
              for (QLabel *label : box->findChildren<QLabel *>())
                  if (!label->text().isEmpty())
                      text += label->text();
          },
          ModalScript::pressKey(Qt::Key_Escape)}) {}
    // True once the script has run, that is once a box was shown.
    bool shown() const { return script.ran(); }
    QString text;

private:
    ModalScript script;
};

class ItemActions : public ::testing::Test {
protected:
    // Each test gets a fresh server with only the record handlers, two branches, two products and
    // one logged-in connection.
    void SetUp() override {
        testApplication();
        server = std::make_unique<TestServer>(std::vector<HandlerArea>{
            [](RequestTable &table, zelboDatabase &db) { registerRecordHandlers(table, db); }});
        server->withDatabase([&](zelboDatabase &db) {
            Branch north;
            north.name = "北倉";
            branch = insertRecord(db, north);
            Branch south;
            south.name = "南倉";
            otherBranch = insertRecord(db, south);
            // The products are added after both branches exist, since addProduct reads their oids
            // for the rows.
            pen = addProduct(db, "P001", "原子筆", "4710001", 12.5f, 10.0, 30);
            ink = addProduct(db, "P002", "墨水", "4710002", 3.0f, 2.5, 4);
        });
        connection = server->login();
    }

    std::int32_t addProduct(zelboDatabase &db, const char *code, const char *name, const char *barcode,
                            float purchaseCost, double averageCost, std::int32_t quantity) {
        Product product;
        product.id = code;
        product.name = name;
        product.barcode = barcode;
        product.purchaseCost = purchaseCost;
        product.averageCost = averageCost;
        product.quantity = quantity;
        // A product's whole stock sits on the first branch and none on the other; the third row
        // field is 0 on both.
        product.branchInfos = {{branch, quantity, 0}, {otherBranch, 0, 0}};
        return insertRecord(db, product);
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    std::int32_t branch = 0;
    std::int32_t otherBranch = 0;
    std::int32_t pen = 0;
    std::int32_t ink = 0;
};

} // namespace

TEST_F(ItemActions, LookUpsAnswerThePriceOfTheirKindAndMergeIntoOrderLines) {
    // A purchase look-up answers the purchase cost, 12.5, and a sale look-up the average cost,
    // 10.0; the quantity is the branch row's 30.
    const auto purchase = lookUpBarcode(*connection, BarcodeLookupKey::Purchase, branch, "4710001");
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->oid, pen);
    EXPECT_EQ(purchase->name, "原子筆");
    EXPECT_EQ(purchase->quantity, 30);
    EXPECT_FLOAT_EQ(purchase->price, 12.5f);
    EXPECT_FLOAT_EQ(lookUpBarcode(*connection, BarcodeLookupKey::Sale, branch, "4710001")->price, 10.0f);
    // The look-up does not trim, so a leading space finds nothing.
    EXPECT_FALSE(lookUpBarcode(*connection, BarcodeLookupKey::Sale, branch, " 4710001"))
        << "the barcode is sent as given";
    EXPECT_FALSE(lookUpBarcode(*connection, BarcodeLookupKey::Sale, branch, "\xF0\x9F\x98\x80"))
        << "a barcode without a Big5 form is no product's";

    // Row 0 is the header, so the first line goes in row 1. Three scans at one price merge there:
    // quantity 3 and amount 3 × 12.50 = 37.50.
    LineTable lines(3);
    OrderItemSink sink(*connection, BarcodeLookupKey::Purchase, branch, lines);
    for (int scan = 0; scan < 3; ++scan)
        EXPECT_EQ(sink.addItem("4710001", 1).row, 1);
    EXPECT_EQ(lines.row(1), (QStringList{QString::number(pen), "P001", "原子筆", "3", "12.50", "37.50"}));
    EXPECT_EQ(sink.stockLeft(), "貨品庫存量: 30");
    // Once the line's price no longer matches the looked-up 12.50, the next scan starts row 2.
    lines.setCell(1, OrderColumn::price, "11");
    EXPECT_EQ(sink.addItem("4710001", 1).row, 2) << "an edited price keeps its line";
    EXPECT_EQ(sink.addItem("NOSUCH", 1).outcome, ItemAdded::Unknown);
}

TEST_F(ItemActions, TransferLinesTakeTheSendingBranchStockAndAreMergedByProduct) {
    LineTable lines(2, 5);
    TransferItemSink sink(*connection, branch, otherBranch, lines);
    // Both ink scans merge into row 1, 2 + 1 = 3, but the value stays as written at the first
    // scan, 2 × 2.5 = 5. The stock shown is the sending branch's 4.
    EXPECT_EQ(sink.addItem("4710002", 2).row, 1);
    EXPECT_EQ(sink.addItem("4710002", 1).row, 1);
    EXPECT_EQ(lines.cell(1, TransferColumn::quantity), "3");
    EXPECT_EQ(lines.cell(1, TransferColumn::value), "5") << "2 x the average cost, written once";
    EXPECT_EQ(sink.stockLeft(), "貨品庫存量: 4");
}

TEST_F(ItemActions, BarcodeBoxTrimsLooksUpAndEmptiesItself) {
    LineTable lines(2, 7);  // a sales grid keeps each stored line's cost in a seventh column
    OrderItemSink sink(*connection, BarcodeLookupKey::Sale, branch, lines);
    QWidget window;
    QLineEdit box(&window);
    QPushButton save(&window);
    window.show();
    box.setText("  4710002 ");
    // The box text is trimmed before the look-up, and the box is emptied whether or not a product
    // is found.
    EXPECT_EQ(enterBarcodeBox(&window, sink, &box, &save), 1);
    EXPECT_EQ(box.text(), "");
    {
        // An unknown barcode answers 0 and shows a message, which the catcher reads and closes.
        MessageCatcher message;
        box.setText("NOSUCH");
        EXPECT_EQ(enterBarcodeBox(&window, sink, &box, &save), 0);
        EXPECT_EQ(message.text, "找不到條碼.");
        EXPECT_EQ(box.text(), "");
    }
    // A blank box looks nothing up and moves focus to the save button, or leaves no widget
    // focused.
    box.setText("   ");
    box.setFocus();
    EXPECT_EQ(enterBarcodeBox(&window, sink, &box, &save), 0);
    EXPECT_TRUE(save.hasFocus() || !QApplication::focusWidget());
}

TEST_F(ItemActions, ReaderDataIsMergedOnceAndABadFileMergesNothing) {
    TempFolder folder;
    LineTable lines(3);
    OrderItemSink sink(*connection, BarcodeLookupKey::Purchase, branch, lines);
    QWidget window;
    {
        MessageCatcher message;
        // With no reader program in the folder, a message is shown and nothing merges.
        EXPECT_EQ(readFromReader(&window, sink, folder.path()), 0);
        EXPECT_EQ(message.text, "找不到 IR_Read.exe 檔案.");
    }
    // A shell script under the reader's name copies ready.txt to data.txt when run; owner_all lets
    // it run.
    const fs::path reader = folder.write("IR_Read.exe", "#!/bin/sh\ncp ready.txt data.txt\n");
    fs::permissions(reader, fs::perms::owner_all);

    // Any bad row rejects the whole read: the message names rows 2 and 3, and row 1 stays empty.
    folder.write("ready.txt", "4710001,2\r\n4710001,x\r\n4710002,1");
    {
        MessageCatcher message;
        EXPECT_EQ(readFromReader(&window, sink, folder.path()), 0);
        EXPECT_TRUE(message.text.contains("第 2 行")) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains("第 3 行")) << message.text.toStdString();
    }
    EXPECT_EQ(lineProduct(lines, 1), 0) << "nothing merged";

    // The blank row is passed over and the unknown barcode is reported by name. The pen's 2 and -1
    // merge into one line of 1, with the ink on row 2.
    folder.write("ready.txt", "4710001,2\r\n\r\nNOSUCH,1\r\n4710002,1\r\n4710001,-1\r\n");
    {
        MessageCatcher message;
        EXPECT_EQ(readFromReader(&window, sink, folder.path()), 1);
        EXPECT_EQ(message.text, "找不到條碼 'NOSUCH'.");
    }
    EXPECT_EQ(lines.cell(1, OrderColumn::quantity), "1");
    EXPECT_EQ(lines.cell(2, OrderColumn::name), "墨水");
}

TEST_F(ItemActions, SheetImportCountsStoredUnknownAndSkippedRows) {
    TempFolder folder;
    const std::string file = (folder.path() / "items.xlsx").string();
    {
        TZelboExcel book;
        book.setCellValue(1, 1, "條碼");
        // Row 1 is a header. Below it the pen and the second ink row are stored, NOSUCH is unknown
        // and the ink row of 0 is skipped, so the import answers 2 and the message gives each
        // count.
        const std::vector<std::pair<const char *, double>> rows = {
            {"4710001", 5}, {"NOSUCH", 1}, {"4710002", 0}, {"4710002", 2}};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            book.setCellValue(1, int(i) + 2, rows[i].first);
            book.setCellValue(2, int(i) + 2, rows[i].second);
        }
        ASSERT_TRUE(book.saveAs(file));
    }
    LineTable lines(2, 7);  // a sales grid keeps each stored line's cost in a seventh column
    OrderItemSink sink(*connection, BarcodeLookupKey::Sale, branch, lines);
    QWidget window;
    MessageCatcher message;
    EXPECT_EQ(importItemSheetFile(&window, sink, QString::fromStdString(file)), 2);
    EXPECT_TRUE(message.text.startsWith(QString("2資料已成功由%1輸入.").arg(QString::fromStdString(file))))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains("找不到條碼: 1 列"));
    EXPECT_TRUE(message.text.contains("略過: 1 列"));
    EXPECT_TRUE(message.text.contains("找不到條碼 'NOSUCH'."));
}

TEST_F(ItemActions, LostConnectionStopsTheEntryWithTheConnectionMessage) {
    TempFolder folder;
    const fs::path reader = folder.write("IR_Read.exe", "#!/bin/sh\nprintf '4710001,1\\r\\n4710002,1\\r\\n' > data.txt\n");
    fs::permissions(reader, fs::perms::owner_all);
    LineTable lines(3);
    OrderItemSink sink(*connection, BarcodeLookupKey::Sale, branch, lines);
    QWidget window;
    // The server stops before the entry, so the first look-up fails; the entry ends with the
    // connection message alone and lists no barcode as unknown.
    server->stop();
    MessageCatcher message;
    EXPECT_EQ(readFromReader(&window, sink, folder.path()), 0);
    EXPECT_EQ(message.text, "無法連線, 請從新連線.");
    EXPECT_FALSE(message.text.contains("找不到條碼"));
}

// A long entry's box over its window counts the rows done of the rows, up to
// the last; neither Esc nor its close box takes it away before the end.
TEST_F(ItemActions, TheProgressBoxOfALongEntryCountsRowsDoneOfRows) {
    QWidget window;
    window.show();
    // A delay of 0 shows the box at once; the delay is set back to 500 ms at the end.
    setEntryProgressBoxAfter(std::chrono::milliseconds(0));
    {
        EntryProgressBox progress(&window);
        const EntryProgress told = progress.progress();
        told(0, 20000);
        auto *box = window.findChild<QProgressDialog *>("entryProgressBox");
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->maximum(), 20000);
        EXPECT_EQ(box->labelText(), "正在輸入貨品... 0 / 20,000 列");
        // Neither reject, as Esc does, nor close hides the box while rows remain.
        box->reject();
        box->close();
        EXPECT_TRUE(box->isVisible());
        // The label groups thousands and counts up to the total.
        told(20000, 20000);
        EXPECT_EQ(box->value(), 20000);
        EXPECT_EQ(box->labelText(), "正在輸入貨品... 20,000 / 20,000 列");
    }
    // The box belongs to the EntryProgressBox and is gone once that leaves its scope.
    EXPECT_FALSE(window.findChild<QProgressDialog *>("entryProgressBox")) << "gone with its entry";
    setEntryProgressBoxAfter(std::chrono::milliseconds(500));
}
