#pragma once
// The document tables whose insert and update replies follow Refused with a
// text for the user.
#include <string_view>

inline bool refusalCarriesText(std::string_view table) {
    return table == "PO" || table == "SO" || table == "Shift";
}
