#pragma once
// Small text helpers shared by the encoders.
#include <string>
#include <string_view>

// "0" put in front until the text is `length` long (longer texts unchanged).
inline std::string padWithZeros(std::string_view text, std::size_t length) {
    std::string padded(text);
    if (padded.size() < length)
        padded.insert(0, length - padded.size(), '0');
    return padded;
}

// The message of a character a symbology cannot encode.
std::string badDataMessage(std::string_view symbology, std::string_view text);
