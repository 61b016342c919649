// Property writers, change notices and the module widths.
#include <cmath>
#include <gtest/gtest.h>

#include "common/barcode/barcode.h"
#include "common/barcode/barcode_error.h"

using enum TBarcodeType;

namespace {

// Counts OnChange notices and checks each names this barcode. The handler captures this, so the
// struct is only used where it was built.
struct CountingBarcode {
    TBarcode barcode;
    int changes = 0;
    CountingBarcode() {
        barcode.OnChange = [this](TBarcode &sender) {
            EXPECT_EQ(&sender, &barcode);
            ++changes;
        };
    }
};

}  // namespace

TEST(BarcodeModules, WidthsFromModulAndRatio) {
    const struct {
        int modul;
        double ratio;
        TBarcodeType type;
        ModuleWidths expected;
        double ratioAfter;
    } cases[] = {
        {1, 2.0, bcCodeEAN13, {1, 2, 3, 4}, 2.0},
        {2, 2.5, bcCode128B, {2, 5, 7, 10}, 2.5},
        {1, 2.5, bcCode128B, {1, 2, 3, 4}, 2.5},  // 2.5 rounds to the even 2
        {3, 3.0, bcCode39, {3, 9, 13, 18}, 3.0},
        {1, 1.5, bcCode39, {1, 2, 3, 4}, 2.0},    // clamped by the symbology
        {1, 3.5, bcCodeEAN8, {1, 3, 4, 6}, 3.0},
        {1, 2.0, bcCode_2_5_matrix, {1, 2, 3, 4}, 2.25},
        {1, 1.5, bcCode128B, {1, 2, 3, 4}, 1.5},  // no limit for Code 128
        // Wider than a signed byte holds: kept as int.
        {49, 10.0, bcCode93, {49, 490, 735, 980}, 10.0},
    };
    for (const auto &c : cases) {
        TBarcode barcode;
        barcode.SetModul(c.modul);
        barcode.SetRatio(c.ratio);
        barcode.SetTyp(c.type);
        // Widths and any ratio clamp are taken here, after the type is set.
        barcode.MakeModules();
        EXPECT_EQ(barcode.Modules(), c.expected) << c.modul << " x " << c.ratio;
        EXPECT_EQ(barcode.Ratio(), c.ratioAfter);
    }
}

// Reset after setup so only MakeModules' notices count. The clamp notifies once, and the second
// call finds the ratio already in range.
TEST(BarcodeModules, ClampingTheRatioIsAChange) {
    CountingBarcode counted;
    counted.barcode.SetRatio(1.5);
    counted.barcode.SetTyp(bcCode39);
    counted.changes = 0;
    counted.barcode.MakeModules();
    EXPECT_EQ(counted.changes, 1);
    counted.barcode.MakeModules();
    EXPECT_EQ(counted.changes, 1);
}

TEST(BarcodeProperties, OutOfRangeModulAndRatioAreRefused) {
    CountingBarcode counted;
    for (int modul : {0, 50, -3})
        counted.barcode.SetModul(modul);
    for (double ratio : {0.0, 0.5, 10.5, std::nan(""), double(INFINITY)})
        counted.barcode.SetRatio(ratio);
    EXPECT_EQ(counted.barcode.Modul(), 1);
    EXPECT_EQ(counted.barcode.Ratio(), 2.0);
    EXPECT_EQ(counted.changes, 0);
}

// Writing the value already held sends no notice. The first three writes show those are the
// defaults.
TEST(BarcodeProperties, WritersNotifyOnlyRealChanges) {
    CountingBarcode counted;
    counted.barcode.SetHeight(0);
    counted.barcode.SetTyp(bcCodeEAN13);
    counted.barcode.SetText("");
    EXPECT_EQ(counted.changes, 0);
    counted.barcode.SetHeight(40);
    counted.barcode.SetText("123");
    counted.barcode.SetAngle(90);
    EXPECT_EQ(counted.changes, 3);
    counted.barcode.SetShowTextFont(counted.barcode.ShowTextFont());  // a font always counts
    EXPECT_EQ(counted.changes, 4);
}

// Every property set here is copied except the font and text position, which keep their defaults.
TEST(BarcodeProperties, AssignCopiesAllButTheTextFont) {
    TBarcode source;
    source.SetHeight(37);
    source.SetText("ZELBO-");
    source.SetTop(3);
    source.SetLeft(4);
    source.SetModul(2);
    source.SetRatio(2.5);
    source.SetTyp(bcCode128B);
    source.SetChecksum(true);
    source.SetCheckSumMethod(TCheckSumMethod::csmNone);
    source.SetAngle(90);
    source.SetShowText(TBarcodeOption::bcoCode);
    source.SetColor(0x112233);
    source.SetColorBar(0x445566);
    source.SetShowTextFont({"Noto Sans", -20});
    source.SetShowTextPosition(TShowTextPosition::stpBottomCenter);
    int sourceChanges = 0;
    source.OnChange = [&](TBarcode &) { ++sourceChanges; };

    // OnChange is copied too. Nothing is set on source after its handler is attached, so both
    // counted notices come through copy: one from Assign, one from SetHeight.
    TBarcode copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Height(), 37);
    EXPECT_EQ(copy.Text(), "ZELBO-");
    EXPECT_EQ(copy.Top(), 3);
    EXPECT_EQ(copy.Left(), 4);
    EXPECT_EQ(copy.Modul(), 2);
    EXPECT_EQ(copy.Ratio(), 2.5);
    EXPECT_EQ(copy.Typ(), bcCode128B);
    EXPECT_TRUE(copy.Checksum());
    EXPECT_EQ(copy.CheckSumMethod(), TCheckSumMethod::csmNone);
    EXPECT_EQ(copy.Angle(), 90);
    EXPECT_EQ(copy.ShowText(), TBarcodeOption::bcoCode);
    EXPECT_EQ(copy.Color(), 0x112233u);
    EXPECT_EQ(copy.ColorBar(), 0x445566u);
    EXPECT_EQ(copy.ShowTextFont(), BarcodeFont{});
    EXPECT_EQ(copy.ShowTextPosition(), TShowTextPosition::stpTopLeft);
    copy.SetHeight(1);  // the copied OnChange
    EXPECT_EQ(sourceChanges, 2);
}

// SetWidth picks Modul as the target over the width at Modul 1: 60 / 25 gives 2, which makes 50.
// 10000 / 25 = 400 exceeds the limit that refuses 50, so Modul stays 2.
TEST(BarcodeProperties, WidthWriterScalesModul) {
    TBarcode barcode;
    barcode.SetTyp(bcCode39);
    EXPECT_EQ(barcode.Width(), 25);  // start, gap and stop of an empty text
    barcode.SetWidth(60);
    EXPECT_EQ(barcode.Modul(), 2);
    EXPECT_EQ(barcode.Width(), 50);
    barcode.SetWidth(10000);  // would need a Modul of 400
    EXPECT_EQ(barcode.Modul(), 2);
}

// Module characters index the four widths: '0'–'3' are spaces, '5'–'8' bars and 'A'–'D' short
// bars. At Modul 2 and ratio 3, '7' is the third width, 9.
TEST(BarcodeProperties, BarPropsOfModuleCharacters) {
    TBarcode barcode;
    barcode.SetModul(2);
    barcode.SetTyp(bcCode128B);
    barcode.SetRatio(3.0);
    barcode.MakeModules();  // 2, 6, 9, 12
    const struct {
        char module;
        BarProps expected;
    } cases[] = {
        {'0', {2, TBarLineType::white}},      {'3', {12, TBarLineType::white}},
        {'5', {2, TBarLineType::black}},      {'7', {9, TBarLineType::black}},
        {'A', {2, TBarLineType::black_half}}, {'D', {12, TBarLineType::black_half}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(barcode.OneBarProps(c.module), c.expected) << c.module;
}
