#pragma once
// The server program without its window: opens the database, creates the
// first-run records, reads and stores the settings, starts the listener once,
// runs the daily purge and closes everything in order. Operator messages go
// to the server log (serverLog). Everything here runs on one thread, the
// window's.
#include "common/core/date_time.h"
#include "common/records/settings_records.h"
#include "server/app/logic/server_settings_input.h"
#include "server/core/server_listener.h"
#include "server/setup/first_run_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class zelboDatabase;

inline constexpr const char *serverDatabaseName = "QuilloNet";
inline constexpr const char *openErrorMessage = "資料庫開啟錯誤.";
inline constexpr const char *inUseMessage = "資料庫不能同時開啟.";

struct ServerHostOptions {
    std::optional<int> portOverride;  // listen here this run; the stored port stays
    std::string adminPassword = defaultAdminPassword;
    std::string listenHost = "localhost";  // "localhost": every interface
    ListenerSettings listener;             // maxClient is taken from the settings
};

enum class OpenOutcome { opened, failed, inUse };

class ServerHost {
public:
    ServerHost(zelboDatabase &database, ServerHostOptions options);
    // Stops the listener; the database is left as it is.
    ~ServerHost();
    ServerHost(const ServerHost &) = delete;
    ServerHost &operator=(const ServerHost &) = delete;

    // Opens "QuilloNet.qdb" in the working folder. A database another server
    // holds is refused (inUse) and left closed.
    OpenOutcome openDatabase();
    zelboDatabase &database() { return database_; }

    // Creates the first-run records, reads the settings into the List page
    // size, the port and the worker count, logs them, and commits. True on
    // the first run.
    bool prepare();
    // The listener starts by itself on the first run and when autoStart is set.
    bool startsByItself() const { return firstRun_ || autoStart_; }

    // Starts the listener on "<host>:<port>" unless it runs already. A port
    // that cannot be bound is logged, and a later call may try again.
    bool startServer();
    bool started() const { return started_; }
    int port() const { return port_; }
    int maxClient() const { return maxClient_; }
    // The port actually listened on (differs from port() for port 0).
    std::uint16_t listeningPort() const;

    // Reads the settings; the lock is released before returning, so nothing
    // waits while the operator edits.
    EditableSettings readSettings();
    // Stores checked settings and applies the page size at once. The port and
    // worker count are remembered for the next start of the listener; a port
    // given for this run stays unless the stored port was changed.
    void saveSettings(const EditableSettings &settings);

    // Deletes the staff messages older than seven days (own transaction).
    int purgeMessages(dbDateTime now);
    // Prunes the write journal (journal_pruning.h; own transaction); `now`
    // in seconds since 1970 UTC. prepare() runs it too.
    int pruneJournal(std::int64_t now);

    // Ends every session and stops the listener; nothing reaches the
    // database afterwards. Harmless when it is not running.
    void stopServing();
    // Commits and closes the database.
    void closeDatabase();

private:
    zelboDatabase &database_;
    ServerHostOptions options_;
    std::unique_ptr<ServerListener> listener_;
    bool started_ = false;
    bool firstRun_ = false;
    bool autoStart_ = false;
    int port_ = 8001;
    int storedPort_ = 8001;
    int maxClient_ = 6;
};
