#include "client/documents/label_sheet/label_paper.h"

namespace {

// ISO A and B series, the C5 envelope, and the two US sizes.
constexpr PaperSize standardSizes[customPaperIndex] = {
    {297, 420}, {210, 297}, {148, 210}, {105, 148}, {176, 250}, {162, 229}, {215.9, 279.4}, {215.9, 355.6},
};

}  // namespace

const std::vector<std::string> &labelPaperNames() {
    static const std::vector<std::string> names = {"A3", "A4", "A5", "A6", "B5", "C5", "Letter", "Legal", "自定"};
    return names;
}

std::optional<PaperSize> standardPaperSize(int index) {
    if (index < 0 || index >= customPaperIndex) return std::nullopt;
    return standardSizes[index];
}
