/*
 * Parses the benchmark's command line. The first argument picks the step from a fixed list of
 * eight, and each later one is a flag, or a flag followed by its value; a repeated flag overwrites
 * the earlier value.
 */
#include "bench_options.h"

#include <cstdlib>

std::optional<BenchOptions> parseBenchOptions(int argc, char **argv, std::string &error) {
    BenchOptions options;
    if (argc < 2) {
        error = "no step given";
        return std::nullopt;
    }
    options.step = argv[1];
    if (options.step != "load" && options.step != "paging" && options.step != "concurrency" &&
        options.step != "memory" && options.step != "hostile" && options.step != "peers" &&
        options.step != "updates" && options.step != "marks") {
        error = "unknown step " + options.step;
        return std::nullopt;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--full") options.full = true;
        else if (argument == "--no-header") options.header = false;
        else if ((argument == "--seconds" || argument == "--dir" || argument == "--only" || argument == "--peer") &&
                 i + 1 < argc) {
            const std::string value = argv[++i];
            if (argument == "--peer") {
                options.peer = value;
                continue;
            }
            if (argument == "--dir") {
                options.dir = value;
                continue;
            }
            if (argument == "--only") {
                options.only = value;
                continue;
            }
            char *end = nullptr;
            options.seconds = std::strtod(value.c_str(), &end);
            // The whole value must be a number in (0, 600]: "2s", "0" and "700" fail, and NaN
            // fails the comparison.
            if (end == value.c_str() || *end != '\0' || !(options.seconds > 0 && options.seconds <= 600)) {
                error = "--seconds takes a number of seconds up to 600";
                return std::nullopt;
            }
        } else {
            // Also reached by a valued flag that is last on the line, with no value after it.
            error = "unknown argument " + argument;
            return std::nullopt;
        }
    }
    return options;
}
