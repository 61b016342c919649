#pragma once
// Prices are stored as 32-bit floats (costs as doubles derived from them):
// below 2^24 a float holds every whole amount, so a price or cost below ten
// million is kept as typed to the unit, and every amount made from it (times
// an int32 quantity) stays a plain number text without an exponent.
#include <cmath>

inline constexpr double maxAmount = 10'000'000;

// True for a price or cost the system can keep and show: finite and of
// magnitude below `maxAmount`.
inline bool amountFits(double amount) { return std::isfinite(amount) && std::fabs(amount) < maxAmount; }

// What the server answers to an amount outside these bounds; the client
// refuses such an amount with the same words before it sends anything.
inline constexpr const char *amountOutOfRangeText = "數量或金額超出範圍.";
