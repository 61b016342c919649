/*
 * Builds the server window: four keyed actions mirrored by large buttons, a bounded read-only log,
 * the login grid, a one-shot backup timer and, where available, a tray icon. The actions carry the
 * behaviour. Buttons only trigger them and follow their enabled state, so disabling an action at
 * closing also disables its button. showLogins rebuilds the whole grid from the rows it is given.
 * changeEvent hides a minimised window when a tray icon exists, so the tray can bring it back.
 */
#include "server/app/windows/server_form.h"

#include "common/protocol/protocol_codes.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The shortcut works anywhere in this window but not in other windows; the action has to be added
// to the window for its key to fire.
QAction *makeAction(QWidget *window, const char *name, const QString &text, int key)
{
    auto *action = new QAction(text, window);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

QPushButton *makeLargeButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setMinimumSize(170, 56);
    QFont font = button->font();
    font.setPointSize(13);
    button->setFont(font);
    // The button only triggers the action, and enabledChanged keeps the button's state in step
    // with the action's later changes.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

// Log lines also go to the standard output, where a server without a
// display keeps its log.
void writeLine(const std::string &line)
{
    // Each line is flushed so the output stays current even when stdout goes to a file or pipe,
    // where it would otherwise be buffered.
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

// The initialisers rely on declaration order: options is declared before serverHost and bridge,
// which read it, and bridge gets writeLine only when echoLog is set, otherwise an empty function.
TServerForm::TServerForm(zelboDatabase &database, ServerWindowOptions options, QWidget *parent)
    : QMainWindow(parent),
      database(database),
      options(options),
      serverHost(database, options.host),
      bridge(this, options.echoLog ? writeLine : std::function<void(const std::string &)>())
{
    setObjectName("ServerForm");
    setWindowTitle(QString("倉存管理系統") + " (V." + QString::number(protocolVersion) + ")");
    resize(1000, 700);

    // The actions are built first because buildPanel puts them on buttons and buildTrayIcon puts
    // closeAction in its menu.
    buildActions();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    buildPanel();
    buildGrid();
    layout->addWidget(actionPanel);
    layout->addWidget(grid, 1);
    setCentralWidget(central);

    backupTimer = new QTimer(this);
    backupTimer->setObjectName("backupTimer");
    // Re-armed from the calendar at every tick, so it is a one-shot timer.
    backupTimer->setSingleShot(true);
    connect(backupTimer, &QTimer::timeout, this, &TServerForm::backupTimerTimer);

    buildTrayIcon();
}

TServerForm::~TServerForm()
{
    // Serving stops first, while the bridge is still installed.
    serverHost.stopServing();
    bridge.uninstall();
}

void TServerForm::buildActions()
{
    serverAction = makeAction(this, "serverAction", "伺服器設定 F2", Qt::Key_F2);
    databaseAction = makeAction(this, "databaseAction", "資料庫維護 F3", Qt::Key_F3);
    helpAction = makeAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    closeAction = makeAction(this, "closeAction", "離開系統 Esc", Qt::Key_Escape);
    connect(serverAction, &QAction::triggered, this, &TServerForm::serverActionExecute);
    connect(databaseAction, &QAction::triggered, this, &TServerForm::databaseActionExecute);
    connect(helpAction, &QAction::triggered, this, &TServerForm::helpActionExecute);
    connect(closeAction, &QAction::triggered, this, &TServerForm::closeActionExecute);
}

void TServerForm::buildPanel()
{
    actionPanel = new QWidget(this);
    actionPanel->setObjectName("actionPanel");
    auto *panelLayout = new QVBoxLayout(actionPanel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeLargeButton(actionPanel, "serverButton", serverAction));
    buttons->addWidget(makeLargeButton(actionPanel, "databaseButton", databaseAction));
    buttons->addWidget(makeLargeButton(actionPanel, "helpButton", helpAction));
    buttons->addWidget(makeLargeButton(actionPanel, "closeButton", closeAction));
    buttons->addStretch(1);

    // The label starts with the text for zero logins, and showLogins replaces it.
    totalLogin = new QLabel(QString::fromStdString(totalLoginText(0)), actionPanel);
    totalLogin->setObjectName("totalLogin");
    QFont bold = totalLogin->font();
    bold.setBold(true);
    bold.setPointSize(13);
    totalLogin->setFont(bold);
    buttons->addWidget(totalLogin);
    panelLayout->addLayout(buttons);

    log = new QPlainTextEdit(actionPanel);
    log->setObjectName("log");
    log->setReadOnly(true);
    // A server runs for months: the oldest lines make room for new ones.
    log->setMaximumBlockCount(20000);
    log->setMinimumHeight(160);
    panelLayout->addWidget(log);
}

void TServerForm::buildGrid()
{
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName("grid");
    grid->setHorizontalHeaderLabels({"ID", "登入時間", "員工", "IP"});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    // The identity column is practically hidden.
    grid->setColumnWidth(0, 1);
    grid->setColumnWidth(1, 200);
    grid->setColumnWidth(2, 350);
    grid->setColumnWidth(3, 150);
}

void TServerForm::buildTrayIcon()
{
    // Without a system tray, trayIcon stays null and changeEvent leaves a minimised window on the
    // task bar.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    trayIcon = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    trayIcon->setToolTip(windowTitle());
    auto *menu = new QMenu(this);
    // showMaximized followed by activateWindow brings back a window hidden by changeEvent and
    // raises it to the front.
    menu->addAction("顯示", this, [this] { showMaximized(); activateWindow(); });
    menu->addAction(closeAction);
    trayIcon->setContextMenu(menu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Single and double clicks both restore the window; the context menu handles the other
        // clicks.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            showMaximized();
            activateWindow();
        }
    });
    trayIcon->show();
}

void TServerForm::appendLog(const QString &line) { log->appendPlainText(line); }

void TServerForm::showLogins(const std::vector<LoginRow> &rows)
{
    // setRowCount drops surplus rows first, and setItem gives each new item to the grid, which
    // deletes the item it replaces. For example, 3 rows after 5 refills rows 0 to 2 and removes
    // rows 3 and 4.
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const LoginRow &login = rows[static_cast<std::size_t>(row)];
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(login.oid)));
        grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(login.loginTime)));
        grid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(login.name)));
        grid->setItem(row, 3, new QTableWidgetItem(QString::fromStdString(login.ip)));
    }
    totalLogin->setText(QString::fromStdString(totalLoginText(rows.size())));
}

void TServerForm::changeEvent(QEvent *event)
{
    // With a tray icon, a minimised server leaves the task bar and waits there.
    if (event->type() == QEvent::WindowStateChange && trayIcon && isMinimized())
        QTimer::singleShot(0, this, &QWidget::hide);
    QMainWindow::changeEvent(event);
}
