/*
 * Computes where a symbol turned by an angle is placed. Every function converts the angle to
 * radians for its sine and cosine, and roundHalfEven turns the results into whole pixels.
 * symbolOrigin and rotatePoint work as a pair. The first moves the unrotated corner so that the
 * rotated bounding box starts at (left, top); the second turns each element corner about that
 * origin. rotatedExtentX and rotatedExtentY give the size of that box, and textPosition places
 * text around it.
 */
#include "common/barcode/barcode_geometry.h"

#include <cmath>
#include <numbers>

namespace {

double radians(double degrees) { return degrees / 180.0 * std::numbers::pi; }

}  // namespace

int roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    // 2.5 becomes 2, 3.5 becomes 4 and -27.5 becomes -28. fmod of an odd negative floor is -1, so
    // that floor still counts as odd.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return static_cast<int>(result);
}

BarcodePoint symbolOrigin(int left, int top, double angle, int width, int height) {
    const double a = radians(angle);
    const double s = std::sin(a), c = std::cos(a);
    const double w = width, h = height;
    BarcodePoint offset;
    // Each sign pair of sine and cosine selects one quadrant. At 90 degrees the cosine is about
    // 6e-17, which still takes the first branch and gives an offset of (0, width), because the far
    // end of the row of bars turns up to y = -width.
    if (s >= 0 && c >= 0)
        offset = {0, roundHalfEven(w * s)};
    else if (s >= 0)
        offset = {-roundHalfEven(w * c), roundHalfEven(w * s - h * c)};
    else if (c >= 0)
        offset = {-roundHalfEven(h * s), 0};
    else
        offset = {-roundHalfEven(w * c) - roundHalfEven(h * s), -roundHalfEven(h * c)};
    return {left + offset.x, top + offset.y};
}

BarcodePoint rotatePoint(int u, int v, double angle) {
    const double a = radians(angle);
    const double s = std::sin(a), c = std::cos(a);
    // The y term uses -s * u because y grows downwards, so a positive angle turns the symbol
    // counter-clockwise on the screen.
    return {roundHalfEven(c * u + s * v), roundHalfEven(-s * u + c * v)};
}

namespace {

// Whole pixels covering an extent; sine and cosine noise at multiples of 90
// degrees (6e-17 and the like) must not add a pixel.
int coveringPixels(double extent) { return static_cast<int>(std::ceil(extent - 1e-9)); }

}  // namespace

int rotatedExtentX(double angle, int width, int height) {
    const double a = radians(angle);
    // A width of 100 and a height of 50 at 45 degrees give 150 * 0.7071 = 106.07, which is covered
    // by 107 pixels.
    return coveringPixels(width * std::fabs(std::cos(a)) + height * std::fabs(std::sin(a)));
}

int rotatedExtentY(double angle, int width, int height) {
    const double a = radians(angle);
    return coveringPixels(width * std::fabs(std::sin(a)) + height * std::fabs(std::cos(a)));
}

BarcodePoint textPosition(TShowTextPosition position, int left, int top, int boxWidth,
                          int boxHeight, int textWidth) {
    using enum TShowTextPosition;
    int x = left;
    if (position == stpTopRight || position == stpBottomRight)
        x = left + boxWidth - textWidth;
    else if (position == stpTopCenter || position == stpBottomCenter)
        x = left + (boxWidth - textWidth) / 2;
    const bool atTop = position == stpTopLeft || position == stpTopRight || position == stpTopCenter;
    // Bottom positions start one pixel below the box. Centred text 30 pixels wide in a 100-pixel
    // box starts at left + 35.
    return {x, atTop ? top : top + boxHeight + 1};
}
