#pragma once
// A legacy .xls workbook is a compound file: a header, then sectors that its
// allocation table marks in use or free. A file cut short (an interrupted
// copy or download) lacks sectors its table marks in use, and the .xls
// library reads such a file without a word, the missing part as if empty.
#include <string_view>

// True when the compound file in `bytes` holds every sector its allocation
// table uses; false for a file cut short or a header that makes no sense.
bool compoundFileIsWhole(std::string_view bytes);
