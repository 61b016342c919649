// Load benchmark of the server over the loopback; prints one table (see
// bench/run, which builds it in Release and runs every step).
#include "bench/load/harness/result_table.h"
#include "bench_options.h"
#include "steps.h"

#include <cstdio>
#include <exception>

// On a parse error, prints the message and the usage line and exits with status 2.
int main(int argc, char **argv) {
    std::string error;
    const auto options = parseBenchOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quillo_load_bench: %s\n"
                             "usage: quillo_load_bench load|paging|concurrency|memory|hostile|peers|updates|marks [--full] [--seconds S] [--dir FOLDER] [--no-header] [--only KIND] [--peer COMMAND]\n",
                     error.c_str());
        return 2;
    }
    try {
        // The header is printed once, before the step's rows, unless the options turn it off.
        if (options->header) printHeader(stdout);
        // Any step name not matched by these branches falls through to runHostileStep.
        if (options->step == "load") runLoadStep(*options);
        else if (options->step == "paging") runPagingStep(*options);
        else if (options->step == "concurrency") runConcurrencyStep(*options);
        else if (options->step == "memory") runMemoryStep(*options);
        else if (options->step == "peers") runPeersStep(*options);
        else if (options->step == "updates") runUpdateStep(*options);
        else if (options->step == "marks") runMarkStep(*options);
        else runHostileStep(*options);
    } catch (const std::exception &e) {
        // An exception thrown by a step ends the program with status 1; status 0 means the step
        // ran to its end.
        std::fprintf(stderr, "quillo_load_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
