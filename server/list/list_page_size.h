#pragma once
// The most rows one page of a List reply carries: the server setting
// `maxCount`, read at start-up and changed at once when the settings are
// saved, while workers may be listing.
#include <atomic>
#include <cstdint>

class zelboDatabase;

extern std::atomic<std::int32_t> listPageSize;  // 25 until set

void setListPageSize(std::int32_t rows);
// Takes `maxCount` of the stored ServerSetup; leaves the size as it is when
// there is none. The caller holds the exclusive transaction.
void loadListPageSize(zelboDatabase &database);
