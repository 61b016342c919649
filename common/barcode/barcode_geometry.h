#pragma once
// Placement arithmetic of a (possibly rotated) symbol; angles in degrees,
// counter-clockwise as seen on the screen (y grows downwards).
#include <array>

#include "common/barcode/barcode_types.h"

struct BarcodePoint {
    int x = 0;
    int y = 0;

    bool operator==(const BarcodePoint &) const = default;
};

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

// Where the unrotated symbol's top-left corner lands so that the rotated
// symbol's bounding box starts at (left, top).
BarcodePoint symbolOrigin(int left, int top, double angle, int width, int height);

// A point of the unrotated symbol turned by `angle` about the origin.
BarcodePoint rotatePoint(int u, int v, double angle);

// The rotated symbol's extent in whole pixels (exact for multiples of 90
// degrees).
int rotatedExtentX(double angle, int width, int height);
int rotatedExtentY(double angle, int width, int height);

// Top-left corner of a human-readable text of `textWidth` pixels placed
// around a symbol box of boxWidth x boxHeight at (left, top).
BarcodePoint textPosition(TShowTextPosition position, int left, int top, int boxWidth,
                          int boxHeight, int textWidth);
