#include "server/app/windows/server_form.h"

#include "common/core/date_time.h"
#include "common/db/zelbo_database.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"
#include "server/app/logic/daily_schedule.h"
#include "server/app/windows/backup_form.h"
#include "server/app/windows/guarded_action.h"
#include "common/widgets/help_pages.h"
#include "server/app/windows/server_setup_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <ctime>

void TServerForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Start-up runs once the window is on screen, so its messages show over it.
    if (!startupQueued) {
        startupQueued = true;
        QTimer::singleShot(0, this, &TServerForm::FormShow);
    }
}

void TServerForm::failStart(const QString &message)
{
    failedStart = true;
    std::fprintf(stderr, "%s\n", message.toStdString().c_str());
    if (!options.unattended)
        messageBox(message, this);
    close();
}

void TServerForm::FormShow()
{
    if (startupDone || closing)
        return;
    startupDone = true;
    switch (serverHost.openDatabase()) {
    case OpenOutcome::opened: break;
    case OpenOutcome::inUse: failStart(inUseMessage); return;
    case OpenOutcome::failed: failStart(openErrorMessage); return;
    }
    // Only the server that owns the database reports to this window.
    bridge.install();
    try {
        const bool firstRun = serverHost.prepare();
        if (firstRun && !options.unattended)
            openHelpPage(QString::fromStdString(database.folder()), "help/index.htm");
        if (serverHost.startsByItself())
            startServer();
    } catch (const std::exception &error) {
        failStart(QString(openErrorMessage) + "\n" + QString::fromStdString(error.what()));
        return;
    }
    guarded(this, !options.unattended, [this] {
        TBackupForm daily(this, database);
        daily.runAutoBackup();
    });
    armBackupTimer();
}

void TServerForm::startServer() { serverHost.startServer(); }

void TServerForm::armBackupTimer()
{
    const auto delay = untilAfterMidnight(std::time(nullptr));
    backupTimer->start(static_cast<int>(delay.count()));
}

void TServerForm::backupTimerTimer()
{
    armBackupTimer();
    guarded(this, !options.unattended, [this] {
        TBackupForm daily(this, database);
        daily.runAutoBackup();
        serverHost.purgeMessages(currentDateTime());
        serverHost.pruneJournal(std::time(nullptr));
    });
}

void TServerForm::serverActionExecute()
{
    guarded(this, true, [this] {
        TServerSetupForm dialog(this);
        dialog.startAction->setEnabled(!serverHost.started());
        EditableSettings settings = serverHost.readSettings();
        dialog.showSetup(settings);
        const int oldPort = settings.setup.port;
        const int result = dialog.exec();
        if (result != mrOk && result != TServerSetupForm::mrYes)
            return;
        // Read again: the record is stored as it is now, with the dialog's fields.
        settings = serverHost.readSettings();
        dialog.getSetup(settings);
        serverHost.saveSettings(settings);
        if (serverHost.started() && settings.setup.port != oldPort)
            messageBox("更改 Port 值後, 需要重新執行系統, 才會生效.", this);
        if (result == TServerSetupForm::mrYes)
            startServer();
    });
}

void TServerForm::databaseActionExecute()
{
    guarded(this, true, [this] {
        BackupFormHooks hooks;
        hooks.stopServing = [this] { serverHost.stopServing(); };
        hooks.endProgram = [this] { endAfterRestore(); };
        TBackupForm dialog(this, database, hooks);
        dialog.exec();
    });
}

void TServerForm::helpActionExecute()
{
    openHelpPage(QString::fromStdString(database.folder()), "server_help/index.htm");
}

void TServerForm::closeActionExecute() { close(); }

void TServerForm::requestExit()
{
    // A dialog that is open is left first, as if cancelled and without its
    // closing checks (nobody may be there to answer them); its action then
    // ends, and the window closes on the next round.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->close();
        QTimer::singleShot(0, this, &TServerForm::requestExit);
        return;
    }
    close();
}

void TServerForm::closeEvent(QCloseEvent *event)
{
    if (!closing) {
        closing = true;
        FormClose();
    }
    event->accept();
}

void TServerForm::FormClose()
{
    backupTimer->stop();
    if (!database.isOpen())
        return;
    hide();
    for (QAction *action : {serverAction, databaseAction, helpAction, closeAction})
        action->setEnabled(false);
    serverHost.stopServing();
    // A database stopped by a failing disk has nothing a backup could take
    // (the log already says why); the restart recovers it.
    if (!database.diskFailed()) {
        guarded(nullptr, !options.unattended, [this] {
            TBackupForm atClose(nullptr, database);
            atClose.backupOnExit();
        });
    }
    serverHost.closeDatabase();
}

void TServerForm::endAfterRestore()
{
    // No backup at closing: the database just restored is what stays.
    closing = true;
    backupTimer->stop();
    serverHost.stopServing();
    serverHost.closeDatabase();
    close();
    QApplication::exit(0);
}
