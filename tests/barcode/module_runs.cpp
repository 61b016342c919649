/*
 * Turns encoded module strings, image pixel rows and zint dump text into lists of bar and space
 * runs, so symbols made by different means compare as short text. Each converter feeds its
 * elements through append, which merges neighbours of the same kind, then trims outer spaces.
 * describe prints the result as tokens.
 */
#include "tests/barcode/module_runs.h"

#include <cctype>
#include <sstream>

namespace {

// Merges only when both bar and shortBar match, so a short bar next to a full bar stays a separate
// run.
void append(std::vector<SymbolRun> &runs, SymbolRun run) {
    if (!runs.empty() && runs.back().bar == run.bar && runs.back().shortBar == run.shortBar)
        runs.back().width += run.width;
    else
        runs.push_back(run);
}

// Pops every trailing space but erases only one leading run. Because append already merged
// neighbouring spaces, one leading run is all there can be.
void dropOuterSpaces(std::vector<SymbolRun> &runs) {
    while (!runs.empty() && !runs.back().bar)
        runs.pop_back();
    if (!runs.empty() && !runs.front().bar)
        runs.erase(runs.begin());
}

}  // namespace

std::vector<SymbolRun> runsOfModules(const TBarcode &barcode, const std::string &modules) {
    std::vector<SymbolRun> runs;
    for (char module : modules) {
        const BarProps props = barcode.OneBarProps(module);
        // Any non-white element counts as a bar, and black_half marks it short.
        append(runs, {props.type != TBarLineType::white, props.width,
                      props.type == TBarLineType::black_half});
    }
    dropOuterSpaces(runs);
    return runs;
}

std::vector<SymbolRun> runsOfBits(const std::string &bits) {
    std::vector<SymbolRun> runs;
    for (char bit : bits)
        append(runs, {bit != '0', 1, bit == '2'});
    dropOuterSpaces(runs);
    return runs;
}

std::vector<std::string> zintDumpRows(const std::string &dump) {
    std::vector<std::string> rows;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::string bits;
        for (char c : line) {
            // Non-hex characters are skipped. Each hex digit gives four bits, most significant
            // first, so "A" becomes "1010".
            const int value = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
            if (value < 0)
                continue;
            for (int bit = 3; bit >= 0; --bit)
                bits += (value >> bit) & 1 ? '1' : '0';
        }
        // Lines with no hex digits yield no row.
        if (!bits.empty())
            rows.push_back(bits);
    }
    return rows;
}

std::string describe(const std::vector<SymbolRun> &runs) {
    std::string text;
    for (const SymbolRun &run : runs)
        text += (run.bar ? (run.shortBar ? "s" : "b") : "_") + std::to_string(run.width) + " ";
    return text;
}
