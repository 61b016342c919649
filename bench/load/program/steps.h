#pragma once
// The steps of the load benchmark; each prints its rows of the table.
#include "bench_options.h"

// The server under a load of 1, 6 and 32 sessions, each request kind alone
// against its echo baseline, and purchase orders against the engine baseline.
void runLoadStep(const BenchOptions &options);
// A List page deep in many documents against the first page.
void runPagingStep(const BenchOptions &options);
// Sessions beside one another: purchase orders with 1, 6 and 32 sessions,
// Get Product with 1 and 6 and while reports run, writers during backups.
void runConcurrencyStep(const BenchOptions &options);
// Peak resident memory of the server after the largest shop and every report.
void runMemoryStep(const BenchOptions &options);
// The server's memory under hostile load: idle after many sessions sent
// 64 MiB bodies, and its peak while 32 sessions log in at once.
void runHostileStep(const BenchOptions &options);
// Purchase orders with 1 and 6 sessions in turns with a peer system's
// (`--peer`, a pgbench command), side by side, with their ratios.
void runPeersStep(const BenchOptions &options);
// Updates of a purchase order of 6,000, 20,000 and 40,000 lines: some lines
// changed, and only the remark changed.
void runUpdateStep(const BenchOptions &options);
// Insert PO marked as the client marks every save, against unmarked, with
// 1 and 6 sessions.
void runMarkStep(const BenchOptions &options);
