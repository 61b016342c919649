#pragma once
// Bar/space run sequences, the form in which our symbols are compared with
// the reference encoder's.
#include <string>
#include <vector>

#include "common/barcode/barcode.h"

struct SymbolRun {
    bool bar = false;
    int width = 0;
    bool shortBar = false;

    bool operator==(const SymbolRun &) const = default;
};

// Runs of a module string at the barcode's current module widths; adjacent
// elements of one colour merge, outer spaces are dropped.
std::vector<SymbolRun> runsOfModules(const TBarcode &barcode, const std::string &modules);

// Runs of a row of modules: '0' space, '1' bar, '2' short bar.
std::vector<SymbolRun> runsOfBits(const std::string &bits);

// The rows of `zint --dump` as '0'/'1' texts.
std::vector<std::string> zintDumpRows(const std::string &dump);

std::string describe(const std::vector<SymbolRun> &runs);
