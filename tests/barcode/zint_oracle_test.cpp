// Our symbols against the reference encoder zint, as bar/space run
// sequences at one pixel per narrow module. Two-width symbologies are drawn
// at the ratio zint uses for them, so every run must match exactly.
#include <gtest/gtest.h>

#include "common/barcode/barcode.h"
#include "tests/barcode/module_runs.h"
#include "tests/tools/tool_runner.h"

namespace {

using enum TBarcodeType;

// One comparison: type, text, checksum and ratio configure our TBarcode, while zintOptions and
// zintData form the zint command. The two texts differ where zint needs other input for the same
// symbol, such as Codabar's start and stop letters or a padded Code 128C number.
struct OracleCase {
    TBarcodeType type;
    std::string text;
    bool checksum;
    double ratio;
    // Must start with "-b" and the symbology name, since expectSameAsZint labels each case with
    // the entry at index 1.
    std::vector<std::string> zintOptions;  // symbology and options
    std::string zintData;
};

// Runs "zint --dump <options> -d <data>" and returns its rows. A nonzero exit gives no rows, so
// the caller's one-row check fails instead of comparing garbage.
std::vector<std::string> zintRows(const OracleCase &oracle) {
    std::vector<std::string> arguments{"zint", "--dump"};
    arguments.insert(arguments.end(), oracle.zintOptions.begin(), oracle.zintOptions.end());
    arguments.push_back("-d");
    arguments.push_back(oracle.zintData);
    const ToolResult result = runTool(arguments);
    if (result.exitCode != 0)
        return {};
    return zintDumpRows(result.output);
}

// Builds our symbol with the case's settings and turns the module data from MakeData into
// bar/space runs.
std::vector<SymbolRun> ourRuns(const OracleCase &oracle) {
    TBarcode barcode;
    barcode.SetTyp(oracle.type);
    barcode.SetText(oracle.text);
    barcode.SetChecksum(oracle.checksum);
    barcode.SetRatio(oracle.ratio);
    return runsOfModules(barcode, barcode.MakeData());
}

// Skips the whole test when zint is absent. Each case must come back as exactly one dump row: zero
// rows means zint refused or failed, and two or more mean a stacked symbol that a single run
// sequence cannot stand for.
void expectSameAsZint(const std::vector<OracleCase> &cases) {
    if (!toolAvailable("zint"))
        GTEST_SKIP() << "zint (reference encoder) is not installed";
    for (const OracleCase &oracle : cases) {
        SCOPED_TRACE(oracle.zintOptions[1] + " " + oracle.text);
        const std::vector<std::string> rows = zintRows(oracle);
        ASSERT_EQ(rows.size(), 1u) << "zint refused or stacked the symbol";
        // Both sides go through describe, so a mismatch prints two readable run lists rather than
        // raw structs.
        EXPECT_EQ(describe(ourRuns(oracle)), describe(runsOfBits(rows[0])));
    }
}

}  // namespace

// Two-of-five families use a wide-to-narrow ratio of 3.0, matching the width zint draws them at.
TEST(ZintOracle, TwoOfFive) {
    expectSameAsZint({
        {bcCode_2_5_interleaved, "123456", false, 3.0, {"-b", "C25INTER"}, "123456"},
        {bcCode_2_5_interleaved, "9876543", false, 3.0, {"-b", "C25INTER"}, "9876543"},
        {bcCode_2_5_industrial, "1234567890", false, 3.0, {"-b", "C25IND"}, "1234567890"},
        {bcCode_2_5_matrix, "1234567890", false, 3.0, {"-b", "C25STANDARD"}, "1234567890"},
    });
}

// The checksum case passes --vers=1 to zint, so both encoders append the Code 39 check character.
TEST(ZintOracle, Code39AndFullAscii) {
    expectSameAsZint({
        {bcCode39, "CODE-39 $/+%.", false, 2.0, {"-b", "CODE39"}, "CODE-39 $/+%."},
        {bcCode39, "QUILLO42", true, 2.0, {"-b", "CODE39", "--vers=1"}, "QUILLO42"},
        {bcCode39Extended, "Quillo a!~", false, 2.0, {"-b", "EXCODE39"}, "Quillo a!~"},
    });
}

TEST(ZintOracle, Code93AndFullAscii) {
    expectSameAsZint({
        {bcCode93, "CODE 93-X", false, 2.0, {"-b", "CODE93"}, "CODE 93-X"},
        // Long enough for both check weights to wrap (C after 20, K after 15).
        {bcCode93, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", false, 2.0, {"-b", "CODE93"},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {bcCode93Extended, "a", false, 2.0, {"-b", "CODE93"}, "a"},
        {bcCode93Extended, "Quillo #1!", false, 2.0, {"-b", "CODE93"}, "Quillo #1!"},
    });
}

// The 128A text holds a real tab, while zint receives backslash-t and decodes it because of --esc.
// For the odd-length 128C input "12345", zint is given "012345", so our encoder must produce the
// same padded symbol.
TEST(ZintOracle, Code128) {
    expectSameAsZint({
        {bcCode128A, "AB\tC-_", false, 2.0, {"-b", "CODE128", "--esc"}, "AB\\tC-_"},
        {bcCode128B, "Quillo, 12-b~", false, 2.0, {"-b", "CODE128B"}, "Quillo, 12-b~"},
        {bcCode128C, "12345678", false, 2.0, {"-b", "CODE128"}, "12345678"},
        {bcCode128C, "12345", false, 2.0, {"-b", "CODE128"}, "012345"},
    });
}

// Our MSI runs with the checksum flag off but must still match zint's --vers=1 output. For
// Codabar, zint is handed explicit A and B start and stop letters that our text leaves out.
TEST(ZintOracle, MsiPostNetCodabar) {
    expectSameAsZint({
        {bcCodeMSI, "1234567", false, 2.0, {"-b", "MSI_PLESSEY", "--vers=1"}, "1234567"},
        {bcCodeMSI, "80523", false, 2.0, {"-b", "MSI_PLESSEY", "--vers=1"}, "80523"},
        {bcCodeCodabar, "40156-$:/.+", false, 2.0, {"-b", "CODABAR"}, "A40156-$:/.+B"},
    });
}

TEST(ZintOracle, PostNetBarHeights) {
    if (!toolAvailable("zint"))
        GTEST_SKIP() << "zint (reference encoder) is not installed";
    // zint adds the check digit (1+2+3+4+5 -> 5) that our text carries itself.
    const std::vector<std::string> rows =
        zintDumpRows(runTool({"zint", "--dump", "-b", "POSTNET", "-d", "12345"}).output);
    // A POSTNET dump has two rows. Row 1 is set wherever a bar stands, and row 0 is set only where
    // the bar reaches full height.
    ASSERT_EQ(rows.size(), 2u);
    std::string bars;  // '1' full bar, '2' short bar
    // Example: a column with row 1 '1' and row 0 '0' becomes '2', a short bar; a column with row 1
    // '0' is a space whatever row 0 holds.
    for (std::size_t i = 0; i < rows[1].size(); ++i)
        bars += rows[1][i] == '0' ? '0' : rows[0][i] == '1' ? '1' : '2';
    std::vector<SymbolRun> theirs = runsOfBits(bars);
    for (SymbolRun &run : theirs)
        run.width = 0;  // POSTNET readers go by height and count only

    // Our symbol is not set to a ratio here, and its widths are cleared the same way as zint's
    // before the comparison.
    TBarcode barcode;
    barcode.SetTyp(bcCodePostNet);
    barcode.SetText("123455");
    std::vector<SymbolRun> ours = runsOfModules(barcode, barcode.MakeData());
    for (SymbolRun &run : ours)
        run.width = 0;
    EXPECT_EQ(describe(ours), describe(theirs));
}

TEST(ZintOracle, EanAndUpc) {
    // With checksum off, the second EAN-8 text carries its own check digit while zint gets only
    // the first seven digits and adds it. The four two-digit add-ons cover each remainder of the
    // EAN-2 parity rule, value mod 4: 12→0, 05→1, 86→2, 99→3.
    std::vector<OracleCase> cases = {
        {bcCodeEAN8, "1234567", true, 2.0, {"-b", "EANX"}, "1234567"},
        {bcCodeEAN8, "55123457", false, 2.0, {"-b", "EANX"}, "5512345"},
        {bcCodeUPC_A, "01234567890", true, 2.0, {"-b", "UPCA"}, "01234567890"},
        {bcCodeUPC_A, "72527273070", true, 2.0, {"-b", "UPCA"}, "72527273070"},
        {bcCodeUPC_Supp2, "12", false, 2.0, {"-b", "EANX"}, "12"},
        {bcCodeUPC_Supp2, "05", false, 2.0, {"-b", "EANX"}, "05"},
        {bcCodeUPC_Supp2, "86", false, 2.0, {"-b", "EANX"}, "86"},
        {bcCodeUPC_Supp2, "99", false, 2.0, {"-b", "EANX"}, "99"},
    };
    // Every first digit of EAN-13 selects its own parity row.
    for (char first = '0'; first <= '9'; ++first) {
        // Twelve digits, such as "023456789012", go to both sides, and each side appends the
        // thirteenth, the check digit.
        const std::string text = std::string(1, first) + "23456789012";
        cases.push_back({bcCodeEAN13, text, true, 2.0, {"-b", "EANX"}, text});
    }
    // Add-on check digits 0-9 select the parity rows of the 5-digit add-on.
    for (const char *text : {"12345", "90000", "54321", "00001", "24680", "13579", "11111", "50000",
                             "00007", "99999"})
        cases.push_back({bcCodeUPC_Supp5, text, false, 2.0, {"-b", "EANX"}, text});
    expectSameAsZint(cases);
}

TEST(ZintOracle, UpcEParityFollowsTheExpandedNumber) {
    std::vector<OracleCase> cases;
    // Last digits 0-9 use every expansion rule; the check digits vary.
    for (char last = '0'; last <= '9'; ++last) {
        // Six digits, 12345 followed by 0 to 9, so each last digit's expansion rule is exercised.
        const std::string body = std::string("12345") + last;
        // UPC-E0 passes the same six digits to both encoders, with our checksum on.
        cases.push_back({bcCodeUPC_E0, body, true, 2.0, {"-b", "UPCE"}, body});
        // For UPC-E1, zint is told number system 1 by a leading "1", while our text is the six
        // digits followed by "0".
        cases.push_back({bcCodeUPC_E1, body + "0", true, 2.0, {"-b", "UPCE"}, "1" + body});
    }
    expectSameAsZint(cases);
}
