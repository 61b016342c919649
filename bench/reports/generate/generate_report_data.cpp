// Writes a synthetic shop database for the report benchmark:
//   generate_report_data <folder> [products] [branches] [lines]
// creates <folder>/QuilloNet.qdb (the folder must not hold one yet).
#include "bench/datagen/shop_generator.h"
#include "common/records/record_schema.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>

int main(int argc, char **argv) {
    // Keep freed memory instead of handing it back to the system after every
    // statement: the trimming would otherwise dominate the run.
    mallopt(M_TOP_PAD, 256 << 20);
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: %s <folder> [products] [branches] [lines]\n", argv[0]);
        return 2;
    }
    ShopSize size;
    if (argc > 2) size.products = std::atoi(argv[2]);
    if (argc > 3) size.branches = std::atoi(argv[3]);
    if (argc > 4) size.lines = std::atoi(argv[4]);
    if (size.products < 1 || size.branches < 1 || size.lines < 0) {
        std::fprintf(stderr, "products and branches must be at least 1, lines at least 0\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    if (std::filesystem::exists("QuilloNet.qdb")) {
        std::fprintf(stderr, "%s already holds a database\n", folder.c_str());
        return 1;
    }
    zelboDatabase database;
    if (!database.open("QuilloNet")) {
        std::fprintf(stderr, "cannot open the database: %s\n", database.openErrorText().c_str());
        return 1;
    }
    installRecordSchema(database);
    const auto start = std::chrono::steady_clock::now();
    generateShop(database, size);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d products, %d branches, %d lines in %.1f s\n", size.products, size.branches, size.lines, seconds);
    database.close();
    return 0;
}
