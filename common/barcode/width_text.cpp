/*
 * Even indexes become bars and odd indexes become spaces, each offset by width minus one: "2131"
 * gives "6070".
 */
#include "common/barcode/width_text.h"

std::string widthTextToModules(std::string_view widths) {
    std::string modules;
    modules.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int width = widths[i] - '1';
        modules += static_cast<char>((i % 2 == 0 ? '5' : '0') + width);
    }
    return modules;
}
