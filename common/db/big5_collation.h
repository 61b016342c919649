#pragma once
// The BIG5 collation: UTF-8 texts ordered by their Big5 bytes, the order
// staff know from the old lists. Texts with no Big5 form sort after all
// others, among themselves by their UTF-8 bytes. Exact bytes: no case folding.
#include <string_view>

struct sqlite3;

// <0, 0, >0 as the two texts compare.
int compareBig5(std::string_view left, std::string_view right);

void registerBig5Collation(sqlite3 *connection);
