#pragma once
// The backup dialog: the settings of the automatic backups, a backup into a
// file of the operator's choice (over several volumes when the disk is too
// small) and the restore of an archive over the database, after which the
// program ends. Created hidden, it also carries the daily backup and the
// backup at closing, showing a notice while they run.
#include "server/backup/backup_service.h"
#include "server/backup/backup_settings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class zelboDatabase;

struct BackupFormHooks {
    // Returns once no request can reach the database (before a restore
    // replaces it).
    std::function<void()> stopServing;
    // Ends the program after a restore, without the backup at closing.
    std::function<void()> endProgram;
};

class TBackupForm : public QDialog {
    Q_OBJECT
public:
    // Loads the settings (a first start stores the default record).
    TBackupForm(QWidget *owner, zelboDatabase &database, BackupFormHooks hooks = {});
    ~TBackupForm() override;

    AutoBackupOutcome runAutoBackup();
    AutoBackupOutcome backupOnExit();

    QGroupBox *autoGroup;
    QCheckBox *everytime;
    QCheckBox *everyday;
    QSpinBox *totalBackup;
    QCheckBox *backupPath;
    QLineEdit *path;
    QPushButton *pathButton;
    QCheckBox *backupPath2;
    QLineEdit *path2;
    QPushButton *path2Button;
    QWidget *timePanel;
    QLineEdit *backupTime;
    QWidget *hourPanel;
    QCheckBox *everyhour;
    QLineEdit *hour;
    QPushButton *backup;
    QPushButton *restore;
    QPushButton *helpButton;
    QPushButton *NoButton;
    QAction *helpAction;  // F1
    QAction *NoAction;    // Esc
    QProgressBar *ProgressBar1;
    QLabel *autoBackupPanel;

public slots:
    void backupClick();
    void restoreClick();
    void helpActionExecute();
    void NoActionExecute();
    void pathButtonClick();
    void path2ButtonClick();

protected:
    // Closing checks and stores the settings; a problem keeps it open.
    void done(int result) override;
    // Where the archive of a manual backup goes, and which one to restore;
    // empty when the operator cancels. Tests answer these themselves.
    virtual QString askSaveFile(const QString &startFolder);
    virtual QString askOpenFile(const QString &startFolder);
    // Asked before volume 2, 3, ... of an archive.
    virtual bool BackupFile1NeedDisk(int volume);

private:
    void buildAutoGroup();
    void showSettings(const BackupSettingsInput &input);
    BackupSettingsInput settingsInput() const;
    bool FormClose();
    void showBusy(bool busy);
    void BackupFile1Progress(int percent);
    QString databaseFolder() const;
    QString saveStartFolder() const;
    QString openStartFolder() const;
    void chooseFolderInto(QLineEdit *field);

    zelboDatabase &database;
    BackupFormHooks hooks;
    std::unique_ptr<BackupService> service;
};
