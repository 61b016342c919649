#pragma once
// What the server reports to whoever shows it: log lines and the list of
// logged-in staff. The request handlers run on worker threads and know no
// window; the server window installs an observer that carries both to the
// GUI thread (it must post, not wait for the GUI thread, since a worker may
// be holding the database lock while it reports).
#include <string>
#include <vector>

#include "server/session/login_registry.h"

class zelboDatabase;

class ServerObserver {
public:
    virtual ~ServerObserver() = default;
    virtual void logLine(const std::string &line) = 0;
    virtual void loginsChanged(const std::vector<LoginRow> &rows) = 0;
};

// Installs the observer (nullptr: none). Returns once no call to the
// previous observer is in progress, so the caller may then destroy it.
void setServerObserver(ServerObserver *observer);

// Writes one line to the server log: the observer's, or the standard error
// stream while none is installed. Control characters are escaped, so text
// from a request cannot split or forge a line.
void serverLog(const std::string &line);

// The line the server log (and so the server window) gets, once, when the
// database's disk fails: the database has stopped whole, and only a restart
// of the server, once the disk is mended, brings it back. The log files hold
// answered changes not yet in the database: they stay with it, and move
// only together with it, the server stopped.
inline constexpr const char *diskFailedMessage =
    "磁碟寫入失敗, 資料庫已停止運作, 不再接受任何存取. "
    "請先關閉伺服器, 再修復磁碟或刪除其他檔案騰出空間, 然後在同一資料夾重新啟動伺服器. "
    "QuilloNet.qdb-wal 和 QuilloNet.qdb-shm 存有已儲存但尚未寫入 QuilloNet.qdb 的資料 "
    "(長時間的報表或備份進行時, QuilloNet.qdb-wal 可超過約 94 MiB): "
    "切勿刪除或改名, 也不可把它們和 QuilloNet.qdb 分開. "
    "要換到較大的磁碟, 請在伺服器關閉後把這三個檔案一起搬到同一個資料夾.";
// Has the database report a failure of its disk to the server log; call
// before it is opened.
void reportDiskFailure(zelboDatabase &database);

// The process-wide list of logged-in staff; its changes go to the observer.
LoginRegistry &serverLogins();
