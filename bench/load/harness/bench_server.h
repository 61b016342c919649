#pragma once
// The product's server, in this process, for the load benchmarks: a fresh
// working folder, the database filled by the shop generator, every request
// area registered, listening on 127.0.0.1 only (ephemeral port). It uses the
// process-wide server database, so one BenchServer at a time.
#include "bench/datagen/shop_generator.h"
#include "bench/load/harness/shop_requests.h"

#include <filesystem>
#include <memory>
#include <string>

class ServerListener;
class ServerObserver;

struct BenchShop {
    ShopKeys keys;
    ShopTargets targets;
    std::int32_t purchaseOrders = 0;
    double generationSeconds = 0;
};

class BenchServer {
public:
    // Units added to every product's row at the booking branch, so that the
    // sales orders of a run never fall short.
    static constexpr int sellingStock = 1'000'000;

    // Makes the working folder under `parent` (the system's temporary
    // folder when empty), makes it current and opens the database there with
    // the first-run records. Throws std::runtime_error when it cannot.
    explicit BenchServer(const std::filesystem::path &parent = {});
    // Stops the server, closes the database, goes back to the previous
    // folder and removes the working folder.
    ~BenchServer();
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    // Generates the shop and stocks the booking branch (the shop's first).
    BenchShop generate(const ShopSize &size);

    // Listens with every request area and a pool of `maxClient` sessions.
    void start(int maxClient);
    void stop();

    std::string address() const;
    // Connects `client` to the started server (replies may take up to ten
    // minutes) and logs in as ADMIN. Throws std::runtime_error when it cannot.
    void connectAsAdmin(WWWconnection &client) const;
    // The database file, for the engine baseline's own connection.
    std::string databasePath() const;
    const std::filesystem::path &folder() const { return folder_; }
    static const char *adminId() { return "ADMIN"; }
    const std::string &adminPassword() const { return adminPassword_; }

private:
    void cleanUp();

    std::filesystem::path previousFolder_;
    std::filesystem::path folder_;
    std::string adminPassword_;
    std::unique_ptr<ServerObserver> observer_;
    std::unique_ptr<ServerListener> listener_;
};
