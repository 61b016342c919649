#pragma once
// How a grid cell compares in a sort: number texts by value (separators
// allowed), before any text; texts in Big5 byte order, the order staff know
// from their other lists.
#include <QString>

#include <string>

struct GridSortKey {
    bool isNumber = false;
    double number = 0;
    std::string text;  // Big5 bytes, or UTF-8 for a text without a Big5 form

    bool operator<(const GridSortKey &other) const;
};

GridSortKey gridSortKey(const QString &cell);
