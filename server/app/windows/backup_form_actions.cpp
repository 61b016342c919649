/*
 * Carries out the backup dialog's actions: the automatic and closing backups, the settings check
 * when the dialog closes, a manual backup into a chosen archive and a restore from one. Manual
 * backup and restore follow one shape. Each asks for a file through the virtual askers, confirms
 * with the operator, then runs under a busy cursor with the progress bar shown and the volume
 * prompt wired to BackupFile1NeedDisk. The restore passes the owner's hooks to restoreDatabase and
 * calls endProgram afterwards, whatever the outcome. Settings are stored inside an exclusive
 * transaction, and guarded catches any exception the store throws.
 */
#include "server/app/windows/backup_form.h"

#include "common/db/zelbo_database.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"
#include "common/widgets/yes_no_form.h"
#include "server/app/logic/exclusive_work.h"
#include "server/app/windows/folder_select_form.h"
#include "server/app/windows/guarded_action.h"
#include "server/app/windows/warning_form.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/database_restore.h"
#include "server/session/server_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The busy cursor for as long as a backup or restore runs.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set here is matched by one restore in the
    // destructor; copying is deleted so that pairing stays one to one.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString trimmedText(const QLineEdit *field) { return field->text().trimmed(); }

} // namespace

AutoBackupOutcome TBackupForm::runAutoBackup()
{
    // The notice shows only when dailyBackupDue says the day's backup is due now; showBusy(false)
    // runs after the service returns, due or not.
    const bool due = dailyBackupDue(service->settings(), currentDateTime());
    if (due)
        showBusy(true);
    const AutoBackupOutcome outcome = service->runAutoBackup();
    showBusy(false);
    return outcome;
}

AutoBackupOutcome TBackupForm::backupOnExit()
{
    // The notice follows the setting for a backup at every closing, and it is hidden again once
    // the service returns.
    if (service->settings().everytime)
        showBusy(true);
    const AutoBackupOutcome outcome = service->backupOnExit();
    showBusy(false);
    return outcome;
}

void TBackupForm::done(int result)
{
    // Returning here skips QDialog::done, so exec() keeps running and the operator can correct the
    // settings.
    if (!FormClose())
        return;
    QDialog::done(result);
}

bool TBackupForm::FormClose()
{
    const BackupSettingsInput input = settingsInput();
    // The problem carries a message and the field to focus; only path and path2 get focus, and any
    // other problem only shows the message.
    if (const auto problem = checkBackupSettings(input)) {
        messageBox(QString::fromStdString(problem->message), this);
        if (problem->focus == SettingsField::path)
            path->setFocus();
        else if (problem->focus == SettingsField::path2)
            path2->setFocus();
        return false;
    }
    // A record that cannot be stored (a full disk) is reported and the dialog
    // still closes: an exception must not leave through the dialog's event
    // loop, and the operator must not be held in a dialog that cannot save.
    guarded(this, true, [&] { inExclusiveTransaction(database, [&] { saveBackupSettings(database, input); }); });
    return true;
}

QString TBackupForm::saveStartFolder() const
{
    // The ticked location decides. If backupPath is ticked and path is not blank, path is used; if
    // it is unticked and path2 is not blank, path2 is used. Otherwise the database folder is used.
    // The untrimmed text is returned.
    if (backupPath->isChecked() && !trimmedText(path).isEmpty())
        return path->text();
    if (!backupPath->isChecked() && !trimmedText(path2).isEmpty())
        return path2->text();
    return databaseFolder();
}

QString TBackupForm::openStartFolder() const
{
    // The choice matches saveStartFolder, but the trimmed text is returned: with path " /b "
    // ticked, the start is "/b", and a blank field falls back to the database folder.
    const QString chosen = backupPath->isChecked() ? trimmedText(path) : trimmedText(path2);
    return chosen.isEmpty() ? databaseFolder() : chosen;
}

QString TBackupForm::askSaveFile(const QString &startFolder)
{
    // Only *.qbk files are offered, and setDefaultSuffix adds .qbk when the typed name has no
    // suffix.
    QFileDialog dialog(this, "請輸入備份檔案", startFolder, "備份檔案 (*.qbk)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("qbk");
    // An existing file is asked about in our own words below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The database name is suggested as the file name.
    dialog.selectFile(QString::fromStdString(database.name()));
    // Cancelling, or accepting with no file selected, gives an empty string, which backupClick
    // treats as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString TBackupForm::askOpenFile(const QString &startFolder)
{
    // getOpenFileName returns an empty string when the operator cancels.
    return QFileDialog::getOpenFileName(this, QString(), startFolder, "備份檔案 (*.qbk)");
}

bool TBackupForm::BackupFile1NeedDisk(int volume)
{
    TYesNoForm box(this);
    box.msg->setText("請輸入磁碟片#" + QString::number(volume));
    box.YesButton->setText("確定");
    box.NoButton->setText("取消");
    // Only the Yes button's result, mrOk, answers true; closing the box any other way answers
    // false.
    return box.exec() == mrOk;
}

void TBackupForm::backupClick()
{
    const QString chosen = askSaveFile(saveStartFolder());
    if (chosen.isEmpty())
        return;
    // The new archive replaces the old one only once it is complete, so the
    // old one is not deleted first.
    if (QFileInfo::exists(chosen) && !yesNoBox(chosen + "已存在, 取代它嗎?", this))
        return;

    bool written = false;
    {
        // The inner scope ends the busy cursor and hides the bar before the result message, so the
        // message is shown with the normal cursor.
        BusyCursor busy;
        VolumeHooks volumes;
        // needVolume asks the operator before each further volume, and volumeCapacity is
        // freeSpaceCapacity.
        volumes.needVolume = [this](int volume) { return BackupFile1NeedDisk(volume); };
        volumes.volumeCapacity = freeSpaceCapacity;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        written = service->backupToFile(chosen.toStdString(), volumes,
                                        [this](int percent) { BackupFile1Progress(percent); });
        ProgressBar1->hide();
    }
    messageBox(written ? "備份完成." : "備份失敗.", this);
}

void TBackupForm::restoreClick()
{
    const QString chosen = askOpenFile(openStartFolder());
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(chosen)) {
        messageBox("檔案不存在.", this);
        return;
    }
    // Nothing is replaced unless the operator confirms here.
    if (!warningBox("修復會取代現有的資料庫, 確定嗎?", this, true))
        return;

    RestoreResult result;
    {
        BusyCursor busy;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        RestoreHooks restoreHooks;
        // An owner that gave no stopServing gets a function that does nothing, so restoreHooks
        // always holds a callable one.
        restoreHooks.stopServing = hooks.stopServing ? hooks.stopServing : [] {};
        restoreHooks.needVolume = [this](int volume) { return BackupFile1NeedDisk(volume); };
        // The restore's log lines go to the server log.
        result = restoreDatabase(database, chosen.toStdString(), restoreHooks,
                                 [](const std::string &line) { serverLog(line); });
        ProgressBar1->setValue(100);
        ProgressBar1->hide();
    }
    // A failure appends the text from restoreFailureText to the message.
    messageBox(result.outcome == RestoreOutcome::restored
                   ? QString("修復完成. 請重新執行程式.")
                   : "修復失敗. 請重新執行程式.\n" + QString::fromStdString(restoreFailureText(result)),
               this);
    // endProgram runs after either outcome, so the program also ends after a failed restore;
    // without the hook, the dialog stays open.
    if (hooks.endProgram)
        hooks.endProgram();
}

void TBackupForm::chooseFolderInto(QLineEdit *field)
{
    // The chooser opens on the field's trimmed text, and only an OK close writes the chosen folder
    // back, so cancelling leaves the field as typed.
    TFolderSelectForm chooser(this, field->text().trimmed());
    if (chooser.exec() == mrOk)
        field->setText(chooser.chosenFolder());
}

void TBackupForm::pathButtonClick() { chooseFolderInto(path); }

void TBackupForm::path2ButtonClick() { chooseFolderInto(path2); }
