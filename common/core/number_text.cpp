/*
 * Turns doubles into locale-free decimal text and reads such text back. Formatting splits a
 * non-negative value into floor and fraction, then rounds or cuts the fraction, first taken in
 * nudged thousandths. formatNumber adds separators in one of two ways: groupNumberText parses
 * formatDecimals' text back and writes it again with two decimals, or formatBriefDecimals' whole
 * part is grouped directly. Parsing drops ',' separators, surrounding blanks and one leading '+',
 * then needs from_chars to consume the whole rest. storedText keeps the usual amount text only
 * when it parses back to the stored value, and otherwise falls back to the shortest exact text.
 */
#include "common/core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A whole number (not negative) in decimal digits, never in exponent form: a
// finite double has at most 309 of them. Below 2^63 the integer form is
// exact and much quicker.
std::string wholeText(double whole) {
    char buffer[320];
    // 9.2e18 is just below 2^63, so the cast to long long cannot overflow. Larger values take the
    // fixed double form with no decimals.
    const auto [end, ec] =
        whole < 9.2e18 ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole))
                       : std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    // On a conversion error the text is empty.
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// trunc((r + 0.0001) x 1000): the fraction in thousandths, nudged so that a
// value stored just below a half (999.995 is 999.99499...) still rounds up.
long long nudgedThousandths(double fraction) {
    return static_cast<long long>(std::trunc((fraction + 0.0001) * 1000));
}

std::string zeroPadded(long long value, int width) {
    std::string digits = std::to_string(value);
    // Leading zeros keep the decimal place: f = 5 at 3 decimals is "005", that is 0.005.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// A sign is only worth showing when some digit survived the rounding:
// -0.001 with two decimals is "0.00", never "-0.00".
std::string negated(std::string magnitude) {
    if (magnitude.find_first_of("123456789") == std::string::npos) return magnitude;
    return "-" + magnitude;
}

// The whole part, "." and the two digits of f / 10 (f from 0 to 999).
std::string withTwoDigits(double whole, long long f) {
    std::string text = wholeText(whole);
    text += '.';
    // f / 100 is the tenths digit and f / 10 % 10 the hundredths digit. For 2.5, f = 500 + 5 =
    // 505, which gives "2.50".
    text += static_cast<char>('0' + f / 100);
    text += static_cast<char>('0' + f / 10 % 10);
    return text;
}

std::string twoDecimals(double whole, double fraction) {
    // For 999.995 the stored fraction 0.99499... plus 0.0001 gives 995 thousandths, and +5 makes
    // 1000.
    const long long f = nudgedThousandths(fraction) + 5;
    if (f <= 999) return withTwoDigits(whole, f);
    // A fraction that rounds up to a whole one carries into the whole part. 0.996 gives f = 996 +
    // 5 = 1001, written "1.00".
    return wholeText(whole + 1) + ".00";
}

// 3 to 6 decimals: the fraction is cut, not rounded, and left out when the
// cut leaves nothing.
std::string cutDecimals(double whole, double fraction, int decimals) {
    static constexpr std::array<double, 4> nudges{0.0001, 0.00001, 0.000001, 0.0000001};
    static constexpr std::array<long long, 4> scales{1000, 10000, 100000, 1000000};
    // decimals 3 to 6 map to index 0 to 3. Each nudge is a tenth of one unit in the last shown
    // place.
    const auto index = static_cast<std::size_t>(decimals - 3);
    const long long scale = scales[index];
    const auto f = static_cast<long long>(std::trunc((fraction + nudges[index]) * scale));
    if (f <= 0) return wholeText(whole);
    if (f <= scale - 1) return wholeText(whole) + "." + zeroPadded(f, decimals);
    // Only a fraction that the nudge pushes to a whole one reaches here. 0.99995 at 3 decimals
    // gives trunc(1000.05) = 1000, written as the next whole number.
    return wholeText(whole + 1);
}

std::string withoutSeparators(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ',') kept += c;
    return kept;
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// from_chars takes no '+'; a typed "+5" is still a number, "+-5" is not.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool readFloat(std::string_view text, double &value) {
    const std::string_view number = withoutPlus(trimmedBlanks(text));
    // The general format takes fixed and exponent forms. A value out of double's range sets an
    // error code.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    // The whole trimmed text must be consumed and the value finite, so "1.5x", "inf" and "nan" are
    // refused.
    return !number.empty() && ec == std::errc() && end == number.data() + number.size() &&
           std::isfinite(value);
}

double strictFloat(std::string_view text, std::string_view original) {
    double value = 0;
    if (!readFloat(text, value))
        throw NumberConversionError(quoted(original) + " is not a valid floating point value");
    return value;
}

std::int32_t strictInt(std::string_view text, std::string_view original) {
    const std::string_view number = withoutPlus(trimmedBlanks(text));
    std::int32_t value = 0;
    // An int32 overflow gives result_out_of_range and therefore throws.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size())
        throw NumberConversionError(quoted(original) + " is not a valid integer value");
    return value;
}

}  // namespace

std::string formatDecimals(double x, int decimals) {
    // Values this near zero return before the sign is handled, so no "-0" appears.
    if (x > -0.000001 && x < 0.000001) return "0";
    if (!std::isfinite(x)) return "Nan";
    // The magnitude is formatted, and negated adds the sign only when a nonzero digit remains.
    if (x < 0) return negated(formatDecimals(-x, decimals));
    if (decimals == -1) decimals = defaultDecimals;
    const double whole = std::floor(x);
    const double fraction = x - whole;
    switch (decimals) {
    case 0:
        // Half a unit is 500 thousandths: 2.5 gives 500 + 500 = 1000 > 999, so 3; 2.4 gives 900,
        // so 2.
        return wholeText(nudgedThousandths(fraction) + 500 > 999 ? whole + 1 : whole);
    case 1: {
        // +50 rounds at the hundredths. 0.26 gives 260 + 50 = 310, written ".3"; under 100 is
        // ".0", and over 999 carries.
        const long long f = nudgedThousandths(fraction) + 50;
        if (f < 100) return wholeText(whole) + ".0";
        if (f > 999) return wholeText(whole + 1) + ".0";
        return wholeText(whole) + "." + std::to_string(f / 100);
    }
    case 2:
        return twoDecimals(whole, fraction);
    case 3:
    case 4:
    case 5:
    case 6:
        return cutDecimals(whole, fraction, decimals);
    default:
        return "0";
    }
}

std::string formatBriefDecimals(double x) {
    if (x > -0.0001 && x < 0.0001) return "0";
    if (!std::isfinite(x)) return "Nan";
    if (x < 0) return negated(formatBriefDecimals(-x));
    const double whole = std::floor(x);
    // f <= 9 means the fraction rounds to under 0.01. 3.004 gives 4 + 5 = 9, written "3"; 3.005
    // gives 10, written "3.01".
    const long long f = nudgedThousandths(x - whole) + 5;
    if (f <= 9) return wholeText(whole);
    if (f <= 999) return withTwoDigits(whole, f);
    // 3.996 gives 996 + 5 = 1001, which carries to "4" with no decimals.
    return wholeText(whole + 1);
}

std::string formatNumber(double x, bool brief, int decimals) {
    // The thresholds and the "NAN" spelling differ from formatDecimals' 0.000001 and "Nan".
    if (x > -0.0001 && x < 0.0001) return "0";
    if (!std::isfinite(x)) return "NAN";
    if (x < 0) return negated(formatNumber(-x, brief, decimals));
    // groupNumberText parses this text back and writes it again with two decimals before grouping.
    if (!brief) return groupNumberText(formatDecimals(x, decimals));
    const std::string text = formatBriefDecimals(x);
    const std::size_t dot = text.find('.');
    // No '.' means the brief text is a whole number, so all of it is grouped.
    if (dot == std::string::npos) return groupThousands(text);
    // Below 10^12 two decimals read back as themselves, so only the whole
    // part needs its separators; above, what the text reads back as rules.
    if (x < 1e12) return groupThousands(std::string_view(text).substr(0, dot)) + text.substr(dot);
    return groupNumberText(text);
}

std::string groupThousands(std::string_view text) {
    if (text.size() < 4) return std::string(text);
    // The first group takes the remainder: "1234567" (size 7) starts with "1", giving "1,234,567";
    // size 6 starts with a full "123".
    const std::size_t head = text.size() % 3 == 0 ? 3 : text.size() % 3;
    std::string grouped;
    grouped.reserve(text.size() + text.size() / 3);
    grouped += text.substr(0, head);
    for (std::size_t pos = head; pos < text.size(); pos += 3) {
        grouped += ',';
        grouped += text.substr(pos, 3);
    }
    return grouped;
}

std::string groupNumberText(std::string_view text) {
    // Parsing also checks the text and throws on a non-number. Separators already present are
    // dropped before the text is written again.
    std::string normal = normalizeNumberText(text);
    // The sign stays out of the grouping: "-123456.00" is "-123,456.00".
    std::string sign;
    if (!normal.empty() && normal[0] == '-') {
        sign = "-";
        normal.erase(0, 1);
    }
    const auto dot = normal.find('.');
    if (dot == std::string::npos) return sign + groupThousands(normal);
    return sign + groupThousands(std::string_view(normal).substr(0, dot)) + normal.substr(dot);
}

std::string normalizeNumberText(std::string_view text) {
    // The original text goes along only for the error message.
    return formatDecimals(strictFloat(withoutSeparators(text), text), -1);
}

std::int32_t parseIntText(std::string_view text) {
    if (text.empty()) return 0;
    std::string digits = withoutSeparators(text);
    // Cutting at the '.' truncates toward zero: "-3.9" gives -3.
    if (const auto dot = digits.find('.'); dot != std::string::npos) digits.erase(dot);
    return strictInt(digits, text);
}

double parseFloatText(std::string_view text) {
    if (text.empty()) return 0;
    // "1,234.5" gives 1234.5, and an empty text is 0 rather than an error.
    return strictFloat(withoutSeparators(text), text);
}

bool tryParseFloatText(std::string_view text, double &value) {
    return !text.empty() && readFloat(withoutSeparators(text), value);
}

namespace {

template <class Real>
std::string shortestFixed(Real value) {
    // Room for the longest value written out in full.
    char text[std::numeric_limits<Real>::max_exponent10 + std::numeric_limits<Real>::max_digits10 + 8];
    // With a format but no precision, to_chars writes the shortest fixed text that reads back as
    // the same Real. A float is therefore judged in float precision, so 0.1f is "0.1".
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

}  // namespace

std::string exactNumberText(double value) { return shortestFixed(value); }

std::string exactNumberText(float value) { return shortestFixed(value); }

namespace {

// `usual` when it reads back as `value` in its own precision (a real4 or a
// real8), else every decimal the value needs, grouped as `usual` is.
template <class Real>
std::string storedText(Real value, const std::string &usual) {
    double read = 0;
    // The usual text is read as a double and range-checked before the cast to Real, because
    // converting an out-of-range double to float is undefined. Example: 0.125f has the usual text
    // "0.13", which reads back as another float, so "0.125" is returned.
    if (tryParseFloatText(usual, read) && std::fabs(read) <= std::numeric_limits<Real>::max() &&
        static_cast<Real>(read) == value)
        return usual;
    std::string exact = exactNumberText(value);
    // Without ',' in the usual text, the exact text stays ungrouped too.
    if (usual.find(',') == std::string::npos) return exact;
    const std::size_t sign = exact.front() == '-' ? 1 : 0;
    // min turns npos into the end of the text when the exact text has no '.'.
    const std::size_t point = std::min(exact.find('.'), exact.size());
    return exact.substr(0, sign) + groupThousands(exact.substr(sign, point - sign)) + exact.substr(point);
}

}  // namespace

std::string storedReal4Text(float value, const std::string &usual) { return storedText(value, usual); }

// The float's usual form is the brief amount text of grids.
std::string storedAmountText(float value) { return storedText(value, formatNumber(value, true, -1)); }

std::string storedAmountText(double value) {
    // The range bound keeps the float cast defined. The round trip then finds a double that holds
    // a float exactly.
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max() &&
        static_cast<double>(static_cast<float>(value)) == value)
        return storedAmountText(static_cast<float>(value));
    // Otherwise the amount text must read back as the double itself.
    return storedText(value, formatNumber(value, true, -1));
}

bool amountsEqual(double a, double b) { return a > b - 0.01 && b > a - 0.01; }
