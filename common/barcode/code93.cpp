/*
 * Encodes text as Code 93 module strings in two modes. The plain mode maps each character straight
 * to its index in code93Characters and refuses the shift characters. The extended mode first
 * expands each ASCII byte into its sequence from fullAsciiSequences, and those sequences may
 * contain shifts. Both modes hand the resulting values to code93Symbol, which adds the check
 * values, the start and the stop, and converts the widths to modules.
 */
#include "common/barcode/symbology_encoders.h"

#include <string_view>
#include <vector>

#include "common/barcode/barcode_error.h"
#include "common/barcode/encoder_text.h"
#include "common/barcode/width_text.h"

namespace {

// Values 0-46; the four shift characters ($) (%) (/) (+) are written "[", "]",
// "{", "}".
constexpr std::string_view code93Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
// Index of "[" in code93Characters: 10 digits, 26 letters and 7 symbols come before it, so every
// value from 43 up is a shift.
constexpr std::size_t firstShiftValue = 43;
constexpr const char *code93Widths[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114",
    "131211", "141111", "211113", "211212", "211311", "221112", "221211", "231111",
    "112113", "112212", "112311", "122112", "132111", "111123", "111222", "111321",
    "121122", "131121", "212112", "212211", "211122", "211221", "221121", "222111",
    "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211",
};

// Full ASCII sequences of every character 0-127, shifts written as above.
constexpr const char *fullAsciiSequences[128] = {
    "]U", "[A", "[B", "[C", "[D", "[E", "[F", "[G", "[H", "[I", "[J", "[K", "[L", "[M", "[N", "[O",
    "[P", "[Q", "[R", "[S", "[T", "[U", "[V", "[W", "[X", "[Y", "[Z", "]A", "]B", "]C", "]D", "]E",
    " ",  "{A", "{B", "{C", "{D", "{E", "{F", "{G", "{H", "{I", "{J", "{K", "{L", "{M", "{N", "{O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "{Z", "]F", "]G", "]H", "]I", "]J",
    "]V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "]K", "]L", "]M", "]N", "]O",
    "]W", "}A", "}B", "}C", "}D", "}E", "}F", "}G", "}H", "}I", "}J", "}K", "}L", "}M", "}N", "}O",
    "}P", "}Q", "}R", "}S", "}T", "}U", "}V", "}W", "}X", "}Y", "}Z", "]P", "]Q", "]R", "]S", "]T",
};

// Weighted sum from the right, weights 1..maxWeight repeating, starting at
// `firstWeight` for the last value.
int weightedSum(const std::vector<int> &values, int firstWeight, int maxWeight) {
    int sum = 0;
    int weight = firstWeight;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        // The weights cycle 1, 2, ..., maxWeight and then start again at 1.
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum;
}

// Start, the values, the two check characters and the stop.
std::string code93Symbol(const std::vector<int> &values) {
    // c weights the values 1..20 from the right. k gives c weight 1 and the values weights from 2
    // on (cycling at 15), as if c had been appended to them. Example: values {1, 2} give c = 2*1 +
    // 1*2 = 4 and k = (4 + 2*2 + 1*3) % 47 = 11.
    const int c = weightedSum(values, 1, 20) % 47;
    const int k = (c + weightedSum(values, 2, 15)) % 47;

    std::string widths = "111141";
    for (int value : values)
        widths += code93Widths[value];
    widths += code93Widths[c];
    widths += code93Widths[k];
    // The stop has seven elements, so the width text, which starts on a bar, also ends on a bar.
    widths += "1111411";
    return widthTextToModules(widths);
}

}  // namespace

std::string encodeCode93(const std::string &text) {
    // The shift characters only come from full-ASCII sequences: a "[" typed
    // into a plain Code 93 text would be read as a shift.
    std::vector<int> values;
    for (char c : text) {
        const auto value = code93Characters.find(c);
        // find returns npos for a character that is not in the table, and npos is also at least
        // 43, so unknown characters and shifts both raise BarcodeError.
        if (value >= firstShiftValue)
            throw BarcodeError(badDataMessage("Code93", text));
        values.push_back(static_cast<int>(value));
    }
    return code93Symbol(values);
}

std::string encodeCode93Extended(const std::string &text) {
    std::vector<int> values;
    // Reading each byte as unsigned char makes bytes above 127 fail this test instead of indexing
    // the table with a negative value.
    for (unsigned char c : text) {
        if (c > 127)
            throw BarcodeError(badDataMessage("Code93", text));
        // Every character in these sequences occurs in code93Characters, so find never returns
        // npos here.
        for (const char *sequence = fullAsciiSequences[c]; *sequence; ++sequence)
            values.push_back(static_cast<int>(code93Characters.find(*sequence)));
    }
    return code93Symbol(values);
}
