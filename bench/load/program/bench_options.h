#pragma once
// Command line of the load benchmark:
//   quillo_load_bench load|paging|concurrency|memory|hostile|updates [--full] [--seconds S] [--dir FOLDER] [--no-header]
//                     [--only KIND]   (load: that request kind alone and its echo, nothing else)
//   quillo_load_bench peers --peer COMMAND ...   (COMMAND with {clients} and {seconds}, run by the shell)
#include <filesystem>
#include <optional>
#include <string>

struct BenchOptions {
    std::string step;            // "load", "paging", "concurrency", "memory", "hostile", "peers" or "updates"
    bool full = false;           // the large sizes
    double seconds = 2.0;        // length of each timed measurement
    std::filesystem::path dir;   // where the working folders go (temporary folder when empty)
    bool header = true;          // print the table's header row
    std::string only;            // load: run just the request kind of this name
    std::string peer;            // peers: the peer's command
};

// Nothing (and the reason in `error`) for a command line it does not know.
std::optional<BenchOptions> parseBenchOptions(int argc, char **argv, std::string &error);
