#pragma once
// The arithmetic every report shares. Amounts are whole numbers: each line's
// quantity x price is added in floating point and the running sum is cut
// toward zero after every addition, so the order of the lines matters and the
// callers feed them in a fixed order (document date, document oid, line
// position). Accumulators are 64-bit so that no sum can overflow.
#include <cstdint>

// amount := trunc(amount + quantity x price), with the price taken as the
// decimal it was entered as (a stored 2.3 is 2.3, not 2.2999999523), so
// 10 x 2.3 adds 23. A sum that is not a number leaves the amount as it was;
// one beyond the 64-bit range is clamped.
void addTruncated(std::int64_t &amount, std::int32_t quantity, double price);

// sum := sum + value, held at the int64 limits instead of overflowing.
void addClamped(std::int64_t &sum, std::int64_t value);
inline void addClamped(double &sum, double value) { sum += value; }

// amount / quantity cut toward zero (quantity not 0); the one quotient
// beyond the int64 range is clamped.
std::int64_t divideTruncated(std::int64_t amount, std::int64_t quantity);

// A value for an int32 field of a reply, clamped to the int32 range.
std::int32_t clampToInt32(std::int64_t value);

// float32(quantity x cost): the product in double, rounded once to single
// precision; magnitudes beyond the float range become the largest float.
float stockValue(std::int64_t quantity, double averageCost);
