/*
 * Runs the real server on loopback over a throwaway database for load tests. The constructor makes
 * a unique folder, moves the process into it, silences the server's observer, opens the database
 * there and adds the schema and first-run records. generate fills a shop and gathers targets,
 * start opens the listener, and connectAsAdmin logs a client in. cleanUp undoes all of this and
 * also serves the destructor; the database and observer it works on are process-wide.
 */
#include "bench/load/harness/bench_server.h"

#include "common/db/sql_statement.h"
#include "common/records/record_schema.h"
#include "server/core/server_globals.h"
#include "server/core/server_listener.h"
#include "bench/load/harness/every_request_area.h"
#include "server/session/server_events.h"
#include "server/setup/first_run_records.h"

#include <stdlib.h>

#include <chrono>
#include <stdexcept>

namespace {

// The server logs every login; a load run would bury its figures in them.
class QuietObserver : public ServerObserver {
public:
    void logLine(const std::string &) override {}
    void loginsChanged(const std::vector<LoginRow> &) override {}
};

// An empty parent means the system temp folder. The path is made absolute because the constructor
// then changes the working folder, and cleanUp must still find the folder to delete it.
std::filesystem::path makeFolder(const std::filesystem::path &parent) {
    const std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path() : parent;
    std::filesystem::create_directories(base);
    std::string pattern = (base / "quillo-load-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + base.string());
    return std::filesystem::absolute(pattern);
}

// Commits after work succeeds; on any exception it rolls back and rethrows.
template <class Work>
void inTransaction(zelboDatabase &database, Work work) {
    database.beginExclusive();
    try {
        work();
    } catch (...) {
        database.rollback();
        database.commit();
        throw;
    }
    database.commit();
}

}  // namespace

BenchServer::BenchServer(const std::filesystem::path &parent) : adminPassword_(defaultAdminPassword) {
    previousFolder_ = std::filesystem::current_path();
    folder_ = makeFolder(parent);
    std::filesystem::current_path(folder_);
    observer_ = std::make_unique<QuietObserver>();
    setServerObserver(observer_.get());
    // The database is opened by a relative name, so it lands in the new folder. On failure cleanUp
    // runs here, because a constructor that throws gets no destructor call.
    if (!serverDatabase.open("QuilloNet")) {
        const std::string reason = serverDatabase.openErrorText();
        cleanUp();
        throw std::runtime_error("cannot open the database: " + reason);
    }
    installRecordSchema(serverDatabase);
    inTransaction(serverDatabase, [&] { createFirstRunRecords(serverDatabase, adminPassword_); });
}

BenchServer::~BenchServer() { cleanUp(); }

// Each step checks its own state, and folder_ is cleared after removal, so repeated calls do
// nothing more. The listener stops before the database closes.
void BenchServer::cleanUp() {
    stop();
    if (serverDatabase.isOpen()) serverDatabase.close();
    if (observer_) {
        setServerObserver(nullptr);
        observer_.reset();
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(previousFolder_, ignored);
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

BenchShop BenchServer::generate(const ShopSize &size) {
    BenchShop shop;
    const auto began = std::chrono::steady_clock::now();
    shop.keys = generateShop(serverDatabase, size);
    shop.generationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    shop.targets.branch = shop.keys.firstBranch;
    shop.targets.supplier = shop.keys.firstSupplier;
    // Adds sellingStock to every stock row of the first branch and to the totals of those
    // products, keeping each product total equal to its rows. It then lists all product oids in
    // order and counts the purchase orders.
    inTransaction(serverDatabase, [&] {
        SqlStatement rows(serverDatabase, "UPDATE BranchInfo SET quantity = quantity + ? WHERE branch = ?");
        rows.bindAll(sellingStock, shop.targets.branch).run();
        SqlStatement totals(serverDatabase,
                            "UPDATE Product SET quantity = quantity + ? WHERE oid IN"
                            " (SELECT product FROM BranchInfo WHERE branch = ?)");
        totals.bindAll(sellingStock, shop.targets.branch).run();
        SqlStatement products(serverDatabase, "SELECT oid FROM Product ORDER BY oid");
        while (products.step()) shop.targets.products.push_back(products.columnInt(0));
        SqlStatement orders(serverDatabase, "SELECT count(*) FROM PO");
        if (orders.step()) shop.purchaseOrders = orders.columnInt(0);
    });
    return shop;
}

void BenchServer::start(int maxClient) {
    // A second start while the server is running is ignored.
    if (listener_) return;
    listener_ = std::make_unique<ServerListener>(serverDatabase, everyRequestArea(serverDatabase));
    ListenerSettings settings;
    settings.maxClient = maxClient;
    // Port 0 lets the system choose a free port, which address() reads from the listener.
    if (!listener_->start("127.0.0.1:0", settings)) {
        listener_.reset();
        throw std::runtime_error("cannot start the server on 127.0.0.1");
    }
}

void BenchServer::stop() {
    if (listener_) listener_->stop();
    listener_.reset();
}

void BenchServer::connectAsAdmin(WWWconnection &client) const {
    client.transferTimeout = std::chrono::minutes(10);
    std::string error;
    if (!client.connectToServer(address(), ConnectOptions{1, {}}, error)) throw std::runtime_error(error);
    SessionContext session;
    if (!loginSessions(adminId(), adminPassword()).open(client, session)) throw std::runtime_error("login refused");
}

std::string BenchServer::address() const {
    // Port 0 when the server is not running.
    return "127.0.0.1:" + std::to_string(listener_ ? listener_->port() : 0);
}

std::string BenchServer::databasePath() const { return serverDatabase.filePath(); }
