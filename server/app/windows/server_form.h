#pragma once
// The server program's one window: a log of what happens, the list of
// logged-in staff, and the actions settings (F2), database maintenance (F3),
// help (F1) and exit (Esc). It starts the server when first shown and stops
// it, with the backup at closing, when it closes.
#include "server/app/logic/server_host.h"
#include "server/app/windows/server_log_bridge.h"
#include "server/session/login_registry.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;
class QWidget;
class zelboDatabase;

struct ServerWindowOptions {
    ServerHostOptions host;
    // Nobody can answer a message box (no display): start-up failures go to
    // the standard error stream only and end the program.
    bool unattended = false;
    // Every log line also goes to the standard output.
    bool echoLog = false;
};

class TServerForm : public QMainWindow {
    Q_OBJECT
public:
    TServerForm(zelboDatabase &database, ServerWindowOptions options, QWidget *parent = nullptr);
    ~TServerForm() override;

    QWidget *actionPanel;
    QLabel *totalLogin;
    QPlainTextEdit *log;
    QTableWidget *grid;
    QTimer *backupTimer;
    QSystemTrayIcon *trayIcon = nullptr;  // only where the desktop has a tray
    QAction *serverAction;    // F2
    QAction *databaseAction;  // F3
    QAction *helpAction;      // F1
    QAction *closeAction;     // Esc

    ServerHost &host() { return serverHost; }
    // True when the database could not be opened (or is in use): the window
    // closes and the program should end with a failure code.
    bool startupFailed() const { return failedStart; }

public slots:
    // Runs once, on the first showing: database, first-run records,
    // settings, listener, daily backup check, midnight timer.
    void FormShow();
    void startServer();
    void serverActionExecute();
    void databaseActionExecute();
    void helpActionExecute();
    void closeActionExecute();
    void backupTimerTimer();
    // SIGTERM / SIGINT: leaves any open dialog, then closes as the exit
    // action does.
    void requestExit();

    // GUI thread only (the log bridge posts here).
    void appendLog(const QString &line);
    void showLogins(const std::vector<LoginRow> &rows);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void buildPanel();
    void buildGrid();
    void buildTrayIcon();
    void failStart(const QString &message);
    void armBackupTimer();
    void FormClose();
    void endAfterRestore();

    zelboDatabase &database;
    ServerWindowOptions options;
    ServerHost serverHost;
    ServerLogBridge bridge;
    bool startupQueued = false;
    bool startupDone = false;
    bool failedStart = false;
    bool closing = false;
};
