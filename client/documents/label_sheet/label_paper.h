#pragma once
// The paper list of a label sheet, in the order whose index
// BarcodeSetup::pageSize stores. The last item is the custom size, given by
// pageWidth x pageHeight.
#include <optional>
#include <string>
#include <vector>

inline constexpr int labelPaperCount = 9;
inline constexpr int customPaperIndex = 8;

struct PaperSize {
    double width = 0;   // mm
    double height = 0;  // mm
};

// "A3", "A4", "A5", "A6", "B5", "C5", "Letter", "Legal", "自定".
const std::vector<std::string> &labelPaperNames();
// The size of a standard paper (portrait); nullopt for the custom item and
// for an index outside the list.
std::optional<PaperSize> standardPaperSize(int index);
