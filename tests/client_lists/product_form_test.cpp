// The product dialog through the list's flows against a real server: the
// minimum stocks, stepping across a page boundary, and the import.
#include "client/shell/products/product_form.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "tests/client_lists/list_window_fixture.h"
#include "tests/items/temp_folder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ProductDialog : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        for (const char *name : {"北倉", "南倉"}) {
            Branch branch;
            branch.name = name;
            branches.push_back(store(branch));
        }
        ProductCategory stationery;
        stationery.name = "文具";
        category = store(stationery);
        list = std::make_unique<TProductListForm>(nullptr);
        list->setConnection(connection.get());
        list->setCategories({category}, {"文具"});
    }
    void TearDown() override {
        list.reset();
        ListWindowTest::TearDown();
    }

    std::vector<Product> storedProducts() {
        std::vector<Product> products;
        server->withDatabase([&](zelboDatabase &db) {
            for (std::int32_t oid = 1; oid < 200; ++oid)
                if (auto product = loadRecord<Product>(db, oid)) products.push_back(*product);
        });
        return products;
    }

    std::unique_ptr<TProductListForm> list;
    std::vector<std::int32_t> branches;
    std::int32_t category = 0;
};

} // namespace

TEST_F(ProductDialog, MinimumStocksAreFilledAtOnceAndCheckedBeforeTheInsert) {
    QString refusal;
    ModalScript dialog({[](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        form->category->setCurrentIndex(0);
        form->name->setText(" 新貨 ");
        form->grid->item(1, 3)->setText("x");
        form->saveActionExecute();  // refused: the message below
        form->gridMouseDown(3);     // answered below
        form->saveActionExecute();
    }});
    ModalScript message({readMessage(refusal)});
    ModalScript answer({ModalScript::typeText("7"), ModalScript::pressKey(Qt::Key_F4)});
    list->insertActionExecute();
    EXPECT_FALSE(dialog.leftOpen());
    EXPECT_EQ(refusal, "最低存量錯誤.");
    const std::vector<Product> products = storedProducts();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].name, "新貨");
    EXPECT_EQ(products[0].category, category);
    ASSERT_EQ(products[0].branchInfos.size(), 2u);
    EXPECT_EQ(products[0].branchInfos[0].bound, 7);
    EXPECT_EQ(products[0].branchInfos[1].bound, 7);
    EXPECT_EQ(list->grid->grid().rows(), 2) << "the list shows the new product";
}

TEST_F(ProductDialog, PreviousRowOnTheFirstRowOpensTheLastRowOfThePreviousPage) {
    for (int i = 0; i < 30; ++i) {
        Product product;
        product.id = "P" + std::to_string(100 + i);
        product.name = "N" + std::to_string(100 + i);
        product.category = category;
        product.branchInfos = {{branches[0], 0, 0}, {branches[1], 0, 0}};
        store(product);
    }
    list->refreshList();
    list->nextButtonClick();
    ASSERT_EQ(list->displayRecord->text(), "顯示: 26-30");
    QString firstShown;
    QString secondShown;
    ModalScript first({[&](QWidget *window) {
        auto *form = static_cast<TProductForm *>(window);
        firstShown = form->name->text();
        EXPECT_TRUE(form->previousButton->isVisibleTo(form));
        form->prevActionExecute();
    }});
    ModalScript second({[&](QWidget *window) {
        secondShown = static_cast<TProductForm *>(window)->name->text();
        static_cast<TProductForm *>(window)->cancelActionExecute();
    }});
    list->grid->selectGridRow(1);
    list->updateActionExecute();
    EXPECT_EQ(firstShown, "N125");
    EXPECT_EQ(secondShown, "N124");
    EXPECT_EQ(list->displayRecord->text(), "顯示: 1-25");
}

TEST_F(ProductDialog, ImportStoresNothingFromABadSheetAndAddsNewCategories) {
    TempFolder folder;
    const std::string file = (folder.path() / "products.xlsx").string();
    const auto writeSheet = [&](const std::string &secondName) {
        TZelboExcel book;
        const std::vector<std::vector<std::string>> rows = {
            {"文具", "A1", "4710001", "原子筆", "", "", "2.5", "10", "0"},
            {"玩具", "A2", "4710002", secondName, "", "", "1", "0", "3"}};
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                book.setCellValue(int(c) + 1, int(r) + 2, rows[r][c]);
        ASSERT_TRUE(book.saveAs(file));
    };
    writeSheet("");
    QString text;
    {
        ModalScript message({readMessage(text)});
        list->importFile(QString::fromStdString(file));
    }
    EXPECT_TRUE(text.contains("第3行: 沒有名稱")) << text.toStdString();
    EXPECT_TRUE(storedProducts().empty());

    writeSheet("積木");
    {
        ModalScript message({readMessage(text)});
        list->importFile(QString::fromStdString(file));
    }
    EXPECT_EQ(text, QString::fromStdString("2資料已成功由" + file + "輸入."));
    EXPECT_EQ(storedProducts().size(), 2u);
    ASSERT_EQ(list->category->count(), 3);
    EXPECT_EQ(list->category->itemText(2), "玩具");
    EXPECT_EQ(list->categoryOids.size(), 2u);
    EXPECT_EQ(list->grid->grid().rows(), 3);
}
