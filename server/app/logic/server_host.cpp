/*
 * Drives the server's life outside its window: it opens the database, prepares it, starts the
 * listener, edits the settings, runs the daily maintenance and closes. Each database change goes
 * through inExclusiveTransaction, so a thrown error rolls back and releases the lock. prepare must
 * follow a successful openDatabase, because it writes first-run records and registers handlers
 * that work on the database.
 */
#include "server/app/logic/server_host.h"

#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "server/app/logic/exclusive_work.h"
#include "server/app/logic/local_addresses.h"
#include "server/app/logic/message_purge.h"
#include "server/app/logic/server_handlers.h"
#include "server/backup/leftover_files.h"
#include "server/core/server_globals.h"
#include "server/journal/journal_pruning.h"
#include "server/list/list_page_size.h"
#include "server/session/company_name.h"
#include "server/session/server_events.h"

#include <ctime>

ServerHost::ServerHost(zelboDatabase &database, ServerHostOptions options)
    : database_(database), options_(std::move(options)) {}

ServerHost::~ServerHost() { stopServing(); }

OpenOutcome ServerHost::openDatabase() {
    reportDiskFailure(database_);
    // Only the in-use failure is told apart; every other failure is reported as failed.
    if (database_.open(serverDatabaseName)) return OpenOutcome::opened;
    if (database_.openFailure() == zelboDatabase::OpenFailure::inUse) return OpenOutcome::inUse;
    return OpenOutcome::failed;
}

bool ServerHost::prepare() {
    const ServerSetup setup = inExclusiveTransaction(database_, [&] {
        firstRun_ = createFirstRunRecords(database_, options_.adminPassword);
        ServerSetup stored;
        loadSingle(database_, stored);
        return stored;
    });
    setListPageSize(setup.maxCount);
    pruneJournal(std::time(nullptr));  // before anyone is served
    registerServerHandlers(requestHandlers, database_);
    storedPort_ = setup.port;
    // A port from the command line beats the stored one for this run. storedPort_ keeps the stored
    // value so that saveSettings can tell whether the operator changed it.
    port_ = options_.portOverride.value_or(setup.port);
    maxClient_ = setup.maxClient;
    autoStart_ = setup.autoStart;

    for (const auto &file : removeLeftoverBackupFiles(database_))
        serverLog("已刪除未完成的備份暫存檔: " + file.string());
    serverLog("最多支援 " + std::to_string(maxClient_) + " 個客戶端同一時間連線.");
    if (firstRun_) serverLog("你可以按 [伺服器設定] 鈕設定伺服器.");
    else if (!autoStart_) serverLog("你可以按 [伺服器設定] 鈕設定和開始伺服器.");
    return firstRun_;
}

bool ServerHost::startServer() {
    if (started_) return true;
    // The listener is built fresh and kept only after start succeeds. A failed bind therefore
    // leaves started_ false, and a later call tries again with the current port_ and maxClient_.
    auto listener = std::make_unique<ServerListener>(database_, requestHandlers);
    ListenerSettings settings = options_.listener;
    settings.maxClient = maxClient_;
    if (!listener->start(options_.listenHost + ":" + std::to_string(port_), settings)) {
        serverLog("伺服器無法開啟 Port " + std::to_string(port_) + ", 請在 [伺服器設定] 更改 Port 值.");
        return false;
    }
    listener_ = std::move(listener);
    started_ = true;
    serverLog("伺服器已開啟, 你可以用客戶端輸入以下網站址連接這個伺服器:");
    const std::string addresses = getLocalAddresses();
    if (!addresses.empty()) serverLog(addresses);
    // listeningPort is logged rather than port_, so with port 0 the log shows the port the system
    // picked.
    serverLog("Port: " + std::to_string(listeningPort()));
    return true;
}

std::uint16_t ServerHost::listeningPort() const { return listener_ ? listener_->port() : 0; }

EditableSettings ServerHost::readSettings() {
    return inExclusiveTransaction(database_, [&] {
        EditableSettings settings;
        loadSingle(database_, settings.setup);
        settings.companyName = companyName(database_);
        return settings;
    });
}

void ServerHost::saveSettings(const EditableSettings &settings) {
    inExclusiveTransaction(database_, [&] {
        saveSingle(database_, settings.setup);
        setCompanyName(database_, settings.companyName);
    });
    setListPageSize(settings.setup.maxCount);
    // Example: run with an override of 9000 and a stored 8001. Saving 8001 again keeps 9000, while
    // saving 8002 switches port_ to 8002. A listener that is already running is not touched.
    if (settings.setup.port != storedPort_) port_ = settings.setup.port;
    storedPort_ = settings.setup.port;
    maxClient_ = settings.setup.maxClient;
}

int ServerHost::purgeMessages(dbDateTime now) {
    return inExclusiveTransaction(database_, [&] { return purgeOldMessages(database_, now); });
}

int ServerHost::pruneJournal(std::int64_t now) {
    return inExclusiveTransaction(database_, [&] { return pruneWriteJournal(database_, now); });
}

void ServerHost::stopServing() {
    if (listener_) listener_->stop();
}

void ServerHost::closeDatabase() {
    if (!database_.isOpen()) return;
    // Commits whatever is open before closing; a database that is already closed is left alone.
    database_.commit();
    database_.close();
}
