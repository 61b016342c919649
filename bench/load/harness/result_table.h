#pragma once
// The one table every benchmark step prints: tab-separated rows that the
// bench/run script lines up. Columns that do not apply stay empty.
#include "bench/load/harness/load_run.h"

#include <cstdio>
#include <string>
#include <vector>

struct TableRow {
    std::string section;  // which step: "server, 1 session", "echo baseline", "figures" ...
    std::string measure;  // a request kind, or what a figure compares
    std::string sessions;
    std::string requests;
    std::string failed;
    std::string perSecond;
    std::string p50Ms;
    std::string p99Ms;
    std::string figure;  // a ratio or a size
    std::string target;
    std::string verdict;  // "ok" or "MISSED"
};

void printHeader(std::FILE *out);
void printRow(std::FILE *out, const TableRow &row);

// One row per kind of the run (requests, failures, rate and percentiles),
// and one of the logins when the sessions logged in.
std::vector<TableRow> kindRows(const std::string &section, int sessions, const LoadResult &result);

// A number with `decimals` decimals.
std::string fixed(double value, int decimals);
// A figure row: "measured" against "target"; `met` picks the verdict.
TableRow figureRow(const std::string &measure, const std::string &figure, const std::string &target, bool met);
