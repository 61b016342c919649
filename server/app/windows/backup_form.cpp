/*
 * Builds the backup dialog by hand: an automatic-backup group, backup and restore buttons, help
 * and close actions, a progress bar and a full-size busy panel. Settings pass between the widgets
 * and BackupSettingsInput through showSettings and settingsInput. The BackupService made in the
 * constructor supplies the stored settings shown when the dialog opens. Every widget gets an
 * object name and a fixed geometry, and its Qt parent owns it.
 */
#include "server/app/windows/backup_form.h"

#include "common/db/zelbo_database.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/help_pages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Each of the three helpers makes a named child widget and places it; the parent takes ownership,
// so nothing here deletes them.
QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->move(x, y);
    return box;
}

QLineEdit *makeField(QWidget *parent, const char *name, QRect geometry)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    return field;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TBackupForm::TBackupForm(QWidget *owner, zelboDatabase &database, BackupFormHooks hooks)
    : QDialog(owner), database(database), hooks(std::move(hooks))
{
    setObjectName("BackupForm");
    setWindowTitle("備份");
    // A fixed size keeps the absolute geometries below valid, and the busy panel takes its size
    // from it.
    setFixedSize(560, 450);

    buildAutoGroup();

    backup = makeButton(this, "backup", "執行備份", {20, 300, 160, 44});
    restore = makeButton(this, "restore", "執行修復 (會取代現有資料庫)", {190, 300, 350, 44});
    restore->setStyleSheet("color: red;");
    connect(backup, &QPushButton::clicked, this, &TBackupForm::backupClick);
    connect(restore, &QPushButton::clicked, this, &TBackupForm::restoreClick);

    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    NoAction = makeDialogAction(this, "NoAction", "關閉 Esc", Qt::Key_Escape);
    connect(helpAction, &QAction::triggered, this, &TBackupForm::helpActionExecute);
    connect(NoAction, &QAction::triggered, this, &TBackupForm::NoActionExecute);
    helpButton = makeActionButton(this, "helpButton", helpAction);
    helpButton->setGeometry(20, 390, 160, 40);
    NoButton = makeActionButton(this, "NoButton", NoAction);
    NoButton->setGeometry(380, 390, 160, 40);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(20, 354, 520, 24);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    autoBackupPanel = new QLabel("資料庫備份中，請稍後.... ", this);
    autoBackupPanel->setObjectName("autoBackupPanel");
    // The panel covers the whole dialog, so when it is shown it hides every control behind the
    // wait message. showBusy raises it above the widgets made earlier.
    autoBackupPanel->setGeometry(0, 0, width(), height());
    autoBackupPanel->setAlignment(Qt::AlignCenter);
    autoBackupPanel->setAutoFillBackground(true);
    QFont large = autoBackupPanel->font();
    large.setBold(true);
    large.setPointSize(20);
    autoBackupPanel->setFont(large);
    autoBackupPanel->hide();

    // The service is made after every widget because showSettings writes into all of them.
    service = std::make_unique<BackupService>(database);
    showSettings(settingsInputOf(service->settings()));
    centreOnScreen(this, nullptr);
}

TBackupForm::~TBackupForm() = default;

void TBackupForm::buildAutoGroup()
{
    // The group's children are placed in coordinates inside the group, not inside the dialog.
    autoGroup = new QGroupBox("自動備份", this);
    autoGroup->setObjectName("autoGroup");
    autoGroup->setGeometry(20, 12, 520, 276);

    everytime = makeCheck(autoGroup, "everytime", "每次離開", 16, 30);
    everyday = makeCheck(autoGroup, "everyday", "每日", 136, 30);
    // These defaults (daily backup, seven copies kept) show only until showSettings overwrites
    // them at the end of the constructor.
    everyday->setChecked(true);
    auto *remainLabel = new QLabel("保留數目:", autoGroup);
    remainLabel->move(256, 32);
    totalBackup = new QSpinBox(autoGroup);
    totalBackup->setObjectName("totalBackup");
    totalBackup->setGeometry(340, 26, 80, 26);
    // The spin box limits the copies kept to 1 through 127; QSpinBox clamps a stored value outside
    // that range when it is shown.
    totalBackup->setRange(1, 127);
    totalBackup->setValue(7);

    backupPath = makeCheck(autoGroup, "backupPath", "備份位置一:", 16, 72);
    path = makeField(autoGroup, "path", {136, 68, 320, 26});
    pathButton = makeButton(autoGroup, "pathButton", "...", {464, 68, 40, 26});
    pathButton->setToolTip("設定Excel檔");
    backupPath2 = makeCheck(autoGroup, "backupPath2", "備份位置二:", 16, 108);
    path2 = makeField(autoGroup, "path2", {136, 104, 320, 26});
    path2Button = makeButton(autoGroup, "path2Button", "...", {464, 104, 40, 26});
    path2Button->setToolTip("設定Excel檔");
    connect(pathButton, &QPushButton::clicked, this, &TBackupForm::pathButtonClick);
    connect(path2Button, &QPushButton::clicked, this, &TBackupForm::path2ButtonClick);

    // The backup time and the hourly setting are kept, never shown: they
    // round-trip between the record and these hidden fields unchanged.
    timePanel = new QWidget(autoGroup);
    timePanel->setObjectName("timePanel");
    new QLabel("備份時間:", timePanel);
    backupTime = makeField(timePanel, "backupTime", {80, 0, 80, 26});
    timePanel->hide();
    hourPanel = new QWidget(autoGroup);
    hourPanel->setObjectName("hourPanel");
    everyhour = makeCheck(hourPanel, "everyhour", "定時", 0, 0);
    new QLabel("每小時:", hourPanel);
    hour = makeField(hourPanel, "hour", {80, 0, 60, 26});
    hour->setText("1");
    hourPanel->hide();

    auto *note = new QLabel("如果選擇兩個備份位置, 自動備份會建立兩份備份檔在兩個位置. "
                            "如果兩個都不選擇, 自動備份會在資料庫位置建立一份備份.",
                            autoGroup);
    note->setWordWrap(true);
    note->setGeometry(16, 150, 488, 110);
}

void TBackupForm::showSettings(const BackupSettingsInput &input)
{
    // Writes every field, the hidden ones included, so settingsInput called right afterwards
    // returns the same values; the two methods must cover the same fields.
    everytime->setChecked(input.everytime);
    everyday->setChecked(input.everyday);
    everyhour->setChecked(input.everyhour);
    backupPath->setChecked(input.backupPath);
    backupPath2->setChecked(input.backupPath2);
    hour->setText(QString::fromStdString(input.hour));
    totalBackup->setValue(input.totalBackup);
    path->setText(QString::fromStdString(input.path));
    path2->setText(QString::fromStdString(input.path2));
    backupTime->setText(QString::fromStdString(input.backupTime));
}

// Reads the widgets back exactly as typed; no checking happens here.
BackupSettingsInput TBackupForm::settingsInput() const
{
    BackupSettingsInput input;
    input.everytime = everytime->isChecked();
    input.everyday = everyday->isChecked();
    input.everyhour = everyhour->isChecked();
    input.backupPath = backupPath->isChecked();
    input.path = path->text().toStdString();
    input.backupPath2 = backupPath2->isChecked();
    input.path2 = path2->text().toStdString();
    input.totalBackup = totalBackup->value();
    input.hour = hour->text().toStdString();
    input.backupTime = backupTime->text().toStdString();
    return input;
}

// fromStdString reads the folder name as UTF-8.
QString TBackupForm::databaseFolder() const { return QString::fromStdString(database.folder()); }

void TBackupForm::NoActionExecute() { close(); }

void TBackupForm::helpActionExecute()
{
    // The help pages are looked up relative to the database's folder, and the three pages are
    // opened in turn.
    const QString folder = databaseFolder();
    openHelpPage(folder, "help/BackupForm.htm");
    openHelpPage(folder, "help/install.htm");
    openHelpPage(folder, "server_help/backup.htm");
}

void TBackupForm::showBusy(bool busy)
{
    // When busy, the dialog is shown with the panel on top and painted at once, without returning
    // to the event loop. When not busy, the whole dialog is hidden, not just the panel.
    autoBackupPanel->setVisible(busy);
    if (busy) {
        autoBackupPanel->raise();
        show();
        repaint();
    } else {
        hide();
    }
}

void TBackupForm::BackupFile1Progress(int percent)
{
    // The bar's range is 0 to 100; QProgressBar leaves its value unchanged for a percent outside
    // that range.
    ProgressBar1->setValue(percent);
    // Painted at once: letting the event loop run here could start other
    // work in the middle of the backup.
    ProgressBar1->repaint();
}
