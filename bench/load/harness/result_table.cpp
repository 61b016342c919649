/*
 * Turns load results and figures into TableRow values and prints them as tab-separated lines.
 * printHeader and printRow both go through printFields in the column order of TableRow, kindRows
 * makes one row per request kind, and figureRow makes one comparison row.
 */
#include "bench/load/harness/result_table.h"

#include <cstdio>

namespace {

void printFields(std::FILE *out, const std::vector<const std::string *> &fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A tab or line feed inside a field would shift the columns.
        for (char c : *fields[i]) std::fputc(c == '\t' || c == '\n' ? ' ' : c, out);
        std::fputc(i + 1 < fields.size() ? '\t' : '\n', out);
    }
    // Flushing after every row puts each row out as soon as it is made, before the next
    // measurement starts.
    std::fflush(out);
}

}  // namespace

void printHeader(std::FILE *out) {
    const TableRow header{"step", "measure", "sessions", "requests", "failed", "req/s",
                          "p50 ms", "p99 ms", "figure", "target", "verdict"};
    printRow(out, header);
}

void printRow(std::FILE *out, const TableRow &row) {
    printFields(out, {&row.section, &row.measure, &row.sessions, &row.requests, &row.failed, &row.perSecond,
                      &row.p50Ms, &row.p99Ms, &row.figure, &row.target, &row.verdict});
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::vector<TableRow> kindRows(const std::string &section, int sessions, const LoadResult &result) {
    std::vector<const KindResult *> kinds;
    for (const KindResult &kind : result.kinds) kinds.push_back(&kind);
    // The logins row is added only when at least one login succeeded or failed, so sessions
    // without a login script leave it out.
    if (result.logins.latency.count() + result.logins.failures > 0) kinds.push_back(&result.logins);
    std::vector<TableRow> rows;
    for (const KindResult *each : kinds) {
        const KindResult &kind = *each;
        TableRow row;
        row.section = section;
        row.measure = kind.name;
        row.sessions = std::to_string(sessions);
        // Requests counts successes (the latency samples) plus failures, e.g. 980 timed and 20
        // failed give 1000.
        row.requests = std::to_string(kind.latency.count() + kind.failures);
        row.failed = std::to_string(kind.failures);
        row.perSecond = fixed(result.perSecond(kind), 0);
        row.p50Ms = fixed(kind.latency.percentile(50), 3);
        row.p99Ms = fixed(kind.latency.percentile(99), 3);
        rows.push_back(std::move(row));
    }
    return rows;
}

TableRow figureRow(const std::string &measure, const std::string &figure, const std::string &target, bool met) {
    TableRow row;
    row.section = "figure";
    row.measure = measure;
    row.figure = figure;
    row.target = target;
    row.verdict = met ? "ok" : "MISSED";
    return row;
}
