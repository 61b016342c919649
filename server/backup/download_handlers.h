#pragma once
// The two downloads, answered with a raw stream instead of a framed reply:
// int32 size S, then (when there is a file) its name text and S bytes.
//
// SendClient (0): the client program "QuilloClient.exe" of the database
// folder, compressed with TZlib at level 6; open to every session, since an
// updater needs it before it can log in. An empty file gives S = 0 alone; a
// missing one is an error of the request (the session ends).
//
// SendBackup (2): the newest archive of the automatic backups. Only for a
// logged-in employee with right bit 7 ("進階管理"); anyone else gets a framed
// Refused, as the request loop answers before login. S = 0 alone when the
// archive cannot be opened.
#include "common/protocol/www_connection.h"
#include "server/core/request_table.h"

#include <filesystem>
#include <optional>

class zelboDatabase;

constexpr const char *clientProgramName = "QuilloClient.exe";
constexpr int backupDownloadRight = 1 << 7;

int sendClientProgram(WWWconnection &connection, zelboDatabase &database);
int sendLatestBackup(WWWconnection &connection, zelboDatabase &database);

// The archive SendBackup serves: of the daily and closing archives with the
// number the automatic backups wrote last, in the folders they write to, the
// one changed last. Nothing when none exists. Inside the caller's
// transaction.
std::optional<std::filesystem::path> latestBackupArchive(zelboDatabase &database);

void registerBackupHandlers(RequestTable &table, zelboDatabase &database);
void registerBackupHandlers(RequestTable &table);  // on serverDatabase
