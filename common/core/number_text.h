#pragma once
// Number texts of grids, totals, printouts and server replies: thousands
// separators "," and at most two decimals, except where a stored figure needs
// more to read back as itself (storedAmountText). Every conversion here is
// locale-free: the decimal point is always '.', whatever the process locale.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised by the parse operations on a text that is not a number.
class NumberConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decimals used wherever a caller asks for -1.
constexpr int defaultDecimals = 2;

// x with exactly d decimals (d = -1 means 2; 0 to 2 round half up, 3 to 6 cut
// and show none when the cut fraction is 0), no separators. "Nan" for NaN and
// infinity; "0" for |x| < 0.000001 and for any other d.
std::string formatDecimals(double x, int decimals);

// x with two decimals, or none when it rounds to a whole number.
std::string formatBriefDecimals(double x);

// The display text of grids and totals, with thousands separators: brief
// drops ".00" of whole numbers. "NAN" for NaN and infinity only: a finite
// value always shows all its digits, never an exponent.
std::string formatNumber(double x, bool brief, int decimals);

// Inserts "," between groups of three characters from the right; knows
// nothing of signs or decimal points ("-123" gives "-,123").
std::string groupThousands(std::string_view text);

// A number text re-formatted with two decimals and separators in its whole
// part. Throws NumberConversionError.
std::string groupNumberText(std::string_view text);

// A number text (separators allowed) written again by formatDecimals(v, -1).
// Throws NumberConversionError.
std::string normalizeNumberText(std::string_view text);

// "" gives 0; separators are ignored and decimals cut ("1,234.99" -> 1234).
// Throws NumberConversionError on anything else, also on int32 overflow.
std::int32_t parseIntText(std::string_view text);

// "" gives 0; separators are ignored. Throws NumberConversionError on
// anything else, infinities and NaN included.
double parseFloatText(std::string_view text);

// parseFloatText without the exception, for texts that are often not
// numbers: false for "" and for anything parseFloatText refuses.
bool tryParseFloatText(std::string_view text, double &value);

// The fewest decimals that read back as the very same value, no separators,
// no exponent; a real4 is written as a real4 reads it back ("0.125",
// "1234567.9").
std::string exactNumberText(double value);
std::string exactNumberText(float value);

// The text of a stored real4 (a price, a purchase cost) in a box or cell that
// is read back when saving: `usual`, the value in its usual form, when it
// reads back as the very same real4; otherwise every decimal it needs
// (exactNumberText), its whole part grouped like `usual`'s.
std::string storedReal4Text(float value, const std::string &usual);

// A stored figure (a real4 price, a real8 cost) in the amount text of grids
// and List rows (formatNumber(value, true, -1): "2.50", "1,234.50") where
// that reads back as the very same value, with every decimal it needs else
// ("0.125"), grouped like the amount text. A real8 that holds a real4
// exactly (a cost taken over from a price) is written as that real4, and
// reads back through it: 14.1f as a real8 is "14.10", not
// "14.100000381469727".
std::string storedAmountText(float value);
std::string storedAmountText(double value);

// True when a and b differ by less than 0.01.
bool amountsEqual(double a, double b);
