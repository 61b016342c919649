#pragma once
// The moving-average cost of a product: a change of `change` units at
// `price` each blended into `quantity` units held at `average` each.
//
//   receipt of q at p:         movingAverageCost(Q, avg, q, p)
//   reversing that receipt:    movingAverageCost(Q, avg, -q, p)
//   a cancelled sale comes back at the cost it left with: (Q, avg, q, cost)
//
// The result is never negative and never the result of a division by zero
// or by a negative total: when nothing (or less than nothing) remains, or
// the blend falls below 0, the average is 0.
#include <cstdint>

double movingAverageCost(std::int64_t quantity, double average, std::int64_t change, double price);
