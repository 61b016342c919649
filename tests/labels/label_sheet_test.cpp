// Label sheet arithmetic without a screen: cells, the walk of a run of
// labels, the digit test of the numeric symbologies, the number boxes, the
// range checks of a set-up and the labels of a purchase order.
#include <gtest/gtest.h>

#include <map>

#include "client/documents/label_sheet/label_grid.h"
#include "client/documents/label_sheet/label_numbers.h"
#include "client/documents/labels/label_setup_check.h"
#include "client/documents/label_sheet/label_symbology.h"
#include "client/documents/label_sheet/order_label_plan.h"
#include "common/core/number_text.h"

using enum TBarcodeType;

// Judging by the slots, the arguments are 3 columns, 10 rows and a start at column 2 of row 0;
// each slot is {page, column, row}. After the start cell the walk wraps to column 0 of the next
// row, and all 7 labels fit on page 0.
TEST(LabelCursor, SevenLabelsFromTheLastColumnOfTheFirstRow) {
    LabelCursor cursor(3, 10, 2, 0);
    std::vector<LabelSlot> slots;
    for (int i = 0; i < 7; ++i) slots.push_back(cursor.next());
    const std::vector<LabelSlot> expected = {{0, 2, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1},
                                             {0, 0, 2}, {0, 1, 2}, {0, 2, 2}};
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(cursor.pageCount(), 1);
}

// Starting in the last cell of a 2 by 2 sheet: no sheet is counted before the first label, and the
// second sheet is counted only when a label lands on it.
TEST(LabelCursor, AFullSheetLeavesNoEmptySheetBehind) {
    LabelCursor cursor(2, 2, 1, 1);
    EXPECT_EQ(cursor.pageCount(), 0);
    EXPECT_EQ(cursor.next(), (LabelSlot{0, 1, 1}));
    EXPECT_EQ(cursor.pageCount(), 1) << "the last cell filled: no second sheet yet";
    EXPECT_EQ(cursor.next(), (LabelSlot{1, 0, 0}));
    EXPECT_EQ(cursor.pageCount(), 2);
    // Zero columns are refused when the cursor is built.
    EXPECT_THROW(LabelCursor(0, 3), std::invalid_argument);
}

TEST(LabelGrid, CellCornersAndPixels) {
    const SheetLayout a4{10, 15.15, 63.33, 26.70};
    // The corner is left + column × cellWidth and top + row × cellHeight: column 2 and row 9 give
    // x 136.66 and y 255.45.
    const CellCorner corner = cellCorner(a4, 2, 9);
    EXPECT_DOUBLE_EQ(corner.x, 10 + 2 * 63.33);
    EXPECT_DOUBLE_EQ(corner.y, 15.15 + 9 * 26.70);
    EXPECT_EQ(wholePixels(10), 37);
    // The margin and offset are added in millimetres first and converted once, so 15 mm gives 56.
    EXPECT_EQ(wholePixels(5 + 10), 56);
    EXPECT_EQ(wholePixels(12 + 15.15), 102);
}

TEST(LabelSymbology, ListAndDigitTest) {
    EXPECT_EQ(labelSymbologyNames().size(), std::size_t(labelSymbologyCount));
    EXPECT_EQ(labelSymbologyType(4), bcCode_2_5_interleaved);
    EXPECT_EQ(labelSymbologyType(7), bcCodeUPC_A);
    // Index 7 is the last symbology; 8 and -1 yield an empty optional, not a type.
    EXPECT_FALSE(labelSymbologyType(8));
    EXPECT_FALSE(labelSymbologyType(-1));

    const struct {
        TBarcodeType type;
        const char *text;
        bool accepted;
        const char *result;  // prepared text or message
    } cases[] = {
        {bcCodeEAN13, "123", true, "0000000001236"},
        {bcCodeEAN13, "59012341234599", true, "5901234123457"},
        {bcCodeEAN8, "9638507", true, "96385074"},
        {bcCodeEAN8, "12", true, "00000123"},
        {bcCodeUPC_A, "03600029145", true, "036000291452"},
        {bcCode_2_5_interleaved, "12345", true, "12345"},
        {bcCode128B, "ZELBO-", true, "ZELBO-"},
        {bcCodeEAN13, "ZELBO-", false, "EAN13 條碼的首字串必須是數字."},
        {bcCodeEAN8, "12A", false, "EAN8 條碼的首字串必須是數字."},
        {bcCodeUPC_A, " 1", false, "UPC_A 條碼的首字串必須是數字."},
        {bcCode_2_5_interleaved, "1-2", false, "Code 25 條碼的首字串必須是數字."},
        // No code at all: EAN13 would pad it to a symbol of zeros.
        {bcCodeEAN13, "", false, "沒有條碼."},
        {bcCodeUPC_A, "", false, "沒有條碼."},
        {bcCode128B, "", false, "沒有條碼."},
        // A full-length number keeps its digits: a wrong check digit would
        // print another number, so it is refused.
        {bcCodeEAN13, "4710088430014", true, "4710088430014"},
        {bcCodeEAN13, "4710088430011", false, "EAN13 條碼的檢查碼不正確."},
        {bcCodeEAN8, "96385075", false, "EAN8 條碼的檢查碼不正確."},
        {bcCodeUPC_A, "036000291453", false, "UPC_A 條碼的檢查碼不正確."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PreparedBarcode prepared = prepareLabelBarcode(c.type, c.text);
        EXPECT_EQ(prepared.accepted, c.accepted);
        // Only one of the two fields is compared: the prepared text when accepted, otherwise the
        // message.
        EXPECT_EQ(prepared.accepted ? prepared.text : prepared.message, c.result);
    }
}

TEST(LabelNumbers, StrictConversionsAndPlainText) {
    // strictFloat trims surrounding blanks and takes a sign, but refuses a decimal comma, an
    // exponent, "nan" and empty text; strictInt also refuses 3000000000, which is outside the
    // 32-bit range.
    EXPECT_DOUBLE_EQ(strictFloat(" 15.15 "), 15.15);
    EXPECT_DOUBLE_EQ(strictFloat("-2"), -2);
    EXPECT_EQ(strictInt("+12"), 12);
    for (const char *bad : {"", "1,5", "abc", "1.2.3", "1e3", "nan"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(strictFloat(bad), NumberConversionError);
    }
    for (const char *bad : {"", "1.5", "3000000000", "x1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(strictInt(bad), NumberConversionError);
    }
    EXPECT_EQ(plainNumberText(15.15), "15.15");
    // plainNumberText drops trailing zeros, so 26.70 prints as 26.7 and 297 has no decimal point.
    EXPECT_EQ(plainNumberText(26.70), "26.7");
    EXPECT_EQ(plainNumberText(63.33), "63.33");
    EXPECT_EQ(plainNumberText(297), "297");
    EXPECT_EQ(plainNumberText(-0.5), "-0.5");
}

TEST(LabelSetupCheck, ValuesASheetCannotBeLaidOutWith) {
    EXPECT_EQ(labelSetupProblem(defaultBarcodeSetup()), std::nullopt);
    const std::vector<std::pair<std::function<void(BarcodeSetup &)>, std::string>> cases = {
        {[](BarcodeSetup &s) { s.code = 8; }, "條碼形式錯誤."},
        {[](BarcodeSetup &s) { s.code = -1; }, "條碼形式錯誤."},
        {[](BarcodeSetup &s) { s.pageSize = 9; }, "紙張錯誤."},
        {[](BarcodeSetup &s) { s.pageSize = 8, s.pageWidth = 0; }, "紙張大小錯誤."},
        {[](BarcodeSetup &s) { s.row = 0; }, "行列數量錯誤."},
        {[](BarcodeSetup &s) { s.col = -3; }, "行列數量錯誤."},
        {[](BarcodeSetup &s) { s.col = maxSheetCells + 1; }, "行列數量錯誤."},
    };
    for (const auto &[change, message] : cases) {
        BarcodeSetup setup = defaultBarcodeSetup();
        change(setup);
        EXPECT_EQ(labelSetupProblem(setup), message);
    }
    BarcodeSetup custom = defaultBarcodeSetup();
    custom.pageSize = 8;
    EXPECT_EQ(labelSetupProblem(custom), std::nullopt);
}

namespace {

Product product(const char *barcode, const char *name, bool marked) {
    Product p;
    p.barcode = barcode;
    p.name = name;
    p.description1 = "desc1";
    p.description2 = "desc2";
    p.printBarcode = marked;
    return p;
}

// The returned lookup keeps a reference to the map, which must outlive it; an unknown oid gives
// nullopt, so the plan can skip that line.
ProductLookup lookupIn(const std::map<std::int32_t, Product> &products) {
    return [&products](std::int32_t oid) -> std::optional<Product> {
        const auto found = products.find(oid);
        if (found == products.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace

// A code of blanks alone would print a label that scans as blanks, or as
// zeros: it counts as no code at all, whatever the symbology.
TEST(LabelSymbology, BlankCodesAreNoCodeForEverySymbology) {
    // Ideographic spaces, tabs and line breaks count as blanks as well as ASCII spaces.
    const char *blanks[] = {"", "   ", "\t", " \t ", "\u3000", "\u3000 \u3000", "\r\n"};
    for (int index = 0; index < labelSymbologyCount; ++index) {
        const TBarcodeType type = *labelSymbologyType(index);
        SCOPED_TRACE(labelSymbologyNames()[index]);
        for (const char *text : blanks) {
            const PreparedBarcode prepared = prepareLabelBarcode(type, text);
            EXPECT_FALSE(prepared.accepted) << '"' << text << '"';
            EXPECT_EQ(prepared.message, "沒有條碼.") << '"' << text << '"';
        }
        // A code with blanks around it is still a code (refused only where
        // digits are needed).
        EXPECT_NE(prepareLabelBarcode(type, " 1 ").message, "沒有條碼.");
    }
}

TEST(OrderLabelPlan, OneLabelPerUnitOfMarkedProducts) {
    const std::map<std::int32_t, Product> products = {
        {1, product("4710001", "筆", true)},
        {2, product("4710002", "紙", false)},
        {3, product("AB-3", "尺", true)},
        {4, product("4710004", "膠水", true)},
        {5, product("4710088430011", "釘書機", true)},
        {6, product("", "膠紙", true)},
        {7, product(" \u3000 ", "膠帶", true)},
    };
    // Order lines are not merged: product 1 appears twice and becomes two entries, 1002 and 2
    // labels, 1004 in all. A thousands comma is accepted in a quantity, while "x" and "1.5e1" are
    // reported. A zero quantity, unknown oids 9 and 0, and unmarked product 2 drop out without a
    // message.
    const std::vector<LabelOrderLine> lines = {
        {1, "1,002"}, {2, "5"}, {3, "2"}, {9, "4"}, {4, "x"}, {0, "3"}, {4, "0"}, {1, "2"}, {4, "1.5e1"}, {5, "3"},
        {6, "2"}, {7, "1"},
    };
    const OrderLabelPlan ean = planOrderLabels(lines, bcCodeEAN13, lookupIn(products));
    EXPECT_TRUE(ean.anyMarked);
    ASSERT_EQ(ean.products.size(), 2u);
    EXPECT_EQ(ean.products[0].name, "筆");
    EXPECT_EQ(ean.products[0].count, 1002);
    EXPECT_EQ(ean.products[0].description2, "desc2");
    EXPECT_EQ(ean.labelCount(), 1004);
    const std::vector<std::string> skipped = {"尺 (AB-3): EAN13 條碼的首字串必須是數字.",
                                              "膠水 (4710004): 數量 'x' 不是數字.",
                                              "膠水 (4710004): 數量 '1.5e1' 不是數字.",
                                              "釘書機 (4710088430011): EAN13 條碼的檢查碼不正確.",
                                              "膠紙: 沒有條碼.",
                                              "膠帶: 沒有條碼."};
    EXPECT_EQ(ean.skipped, skipped);

    const OrderLabelPlan code128 = planOrderLabels(lines, bcCode128B, lookupIn(products));
    // Code 128 also accepts AB-3 (2) and the number with the wrong check digit (3): 1004 + 2 + 3 =
    // 1009. Product 4's quantities and the blank codes are still refused.
    EXPECT_EQ(code128.labelCount(), 1009) << "Code 128 takes any code but none";
    EXPECT_EQ(code128.skipped.back(), "膠帶: 沒有條碼.");

    const OrderLabelPlan none = planOrderLabels({{2, "5"}}, bcCode128B, lookupIn(products));
    // With no marked product in the order, anyMarked is false, which lets a caller tell this apart
    // from marked products that were all skipped.
    EXPECT_FALSE(none.anyMarked);
    EXPECT_EQ(none.labelCount(), 0);
}
