/*
 * Builds the fixed-size server settings dialog, whose three buttons follow the F2, F5 and Esc
 * actions. showSetup fills the fields and seeds checked. On F2 or F5, closeWith runs inputIsGood,
 * which applies the typed texts to checked, and the dialog closes with mrOk or mrYes only when
 * they pass. getSetup then copies checked out, so it is read only after such a close. Esc closes
 * with mrCancel without checking.
 */
#include "server/app/windows/server_setup_form.h"

#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Labels keep their natural size at the given position, while edits take a full rectangle.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    return label;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, QRect geometry)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TServerSetupForm::TServerSetupForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("ServerSetupForm");
    setWindowTitle("伺服器設定");
    setFixedSize(470, 330);

    Label1 = makeLabel(this, "Label1", "註: 如更改 Port 值, 需要重新執行系統.", 24, 16);
    Label1->setStyleSheet("color: grey;");
    Label3 = makeLabel(this, "Label3", "伺服器Port:", 24, 52);
    // These texts are only the starting ones; showSetup replaces them with the stored settings.
    port = makeEdit(this, "port", "80", {200, 48, 120, 26});
    autoStart = new QCheckBox("每次執行系統自動開啟伺服器", this);
    autoStart->setObjectName("autoStart");
    autoStart->move(24, 88);
    Label2 = makeLabel(this, "Label2", "每次列表傳送數量:", 24, 128);
    maxCount = makeEdit(this, "maxCount", "25", {200, 124, 120, 26});
    makeLabel(this, "Label4", "同時連線數目:", 24, 164);
    maxClient = makeEdit(this, "maxClient", "6", {200, 160, 120, 26});
    maxClient->setToolTip("重新執行系統後生效.");
    makeLabel(this, "Label5", "公司名稱:", 24, 200);
    companyName = makeEdit(this, "companyName", "", {200, 196, 240, 26});

    YesAction = makeDialogAction(this, "YesAction", "儲存 F2", Qt::Key_F2);
    startAction = makeDialogAction(this, "startAction", "開啟伺服器 F5", Qt::Key_F5);
    NoAction = makeDialogAction(this, "NoAction", "取消 Esc", Qt::Key_Escape);
    connect(YesAction, &QAction::triggered, this, &TServerSetupForm::YesActionExecute);
    connect(startAction, &QAction::triggered, this, &TServerSetupForm::startActionExecute);
    connect(NoAction, &QAction::triggered, this, &TServerSetupForm::NoActionExecute);

    YesButton = makeActionButton(this, "YesButton", YesAction);
    YesButton->setGeometry(24, 260, 130, 44);
    startServerButton = makeActionButton(this, "startServerButton", startAction);
    startServerButton->setGeometry(168, 260, 130, 44);
    NoButton = makeActionButton(this, "NoButton", NoAction);
    NoButton->setGeometry(312, 260, 130, 44);
    // The button follows its action, so a started server shows it greyed.
    connect(startAction, &QAction::enabledChanged, startServerButton, &QPushButton::setEnabled);

    centreOnScreen(this, owner);
}

void TServerSetupForm::showSetup(const EditableSettings &settings)
{
    const ServerSettingsTexts shown = settingsTexts(settings);
    port->setText(QString::fromStdString(shown.port));
    autoStart->setChecked(shown.autoStart);
    maxCount->setText(QString::fromStdString(shown.maxCount));
    maxClient->setText(QString::fromStdString(shown.maxClient));
    companyName->setText(QString::fromStdString(shown.companyName));
    // checked starts as the shown settings. inputIsGood overwrites it from the texts, and getSetup
    // copies back only the setup fields and companyName, so the caller's other settings stay as
    // they were.
    checked = settings;
}

void TServerSetupForm::getSetup(EditableSettings &settings) const
{
    // Reads checked, not the edits, so text typed after the last successful check never reaches
    // settings.
    settings.setup.port = checked.setup.port;
    settings.setup.autoStart = checked.setup.autoStart;
    settings.setup.maxCount = checked.setup.maxCount;
    settings.setup.maxClient = checked.setup.maxClient;
    settings.companyName = checked.companyName;
}

// Collects the raw texts in ServerSettingsTexts order; no checking happens here.
ServerSettingsTexts TServerSetupForm::texts() const
{
    return {port->text().toStdString(), autoStart->isChecked(), maxCount->text().toStdString(),
            maxClient->text().toStdString(), companyName->text().toStdString()};
}

bool TServerSetupForm::inputIsGood()
{
    // applySettingsTexts fills checked from the texts and names a failing field; field none means
    // every text was accepted.
    const ServerSettingsProblem problem = applySettingsTexts(texts(), checked);
    if (problem.field == ServerSettingsField::none)
        return true;
    messageBox(QString::fromStdString(problem.message), this);
    switch (problem.field) {
    case ServerSettingsField::port: port->setFocus(); break;
    case ServerSettingsField::maxCount: maxCount->setFocus(); break;
    case ServerSettingsField::maxClient: maxClient->setFocus(); break;
    case ServerSettingsField::companyName: companyName->setFocus(); break;
    case ServerSettingsField::none: break;
    }
    return false;
}

// When the check fails the dialog stays open, with the message already shown and the focus on the
// bad field.
void TServerSetupForm::closeWith(int result)
{
    if (inputIsGood())
        done(result);
}

void TServerSetupForm::YesActionExecute() { closeWith(mrOk); }

// The slot is public and may be called directly, so the enabled check keeps a started server from
// closing the dialog with mrYes.
void TServerSetupForm::startActionExecute()
{
    if (startAction->isEnabled())
        closeWith(mrYes);
}

// Cancel skips the check, so bad text can always be abandoned with Esc.
void TServerSetupForm::NoActionExecute() { done(mrCancel); }
