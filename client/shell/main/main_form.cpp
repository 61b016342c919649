/*
 * Builds the main window and ties it to the client-wide state. The constructor makes the layout
 * and starts with the actions and two buttons disabled. It also installs callbacks in clientState,
 * so other windows can reconnect, or pass on a changed password, through this window's session.
 * The destructor removes those callbacks again. The first show schedules FormShow for after the
 * window is on screen, so the login dialog stacks over it. The status bar, the poll timer and the
 * reconnect offer are created here but driven by the slots.
 */
#include "client/shell/main/main_form.h"

#include "client/shell/main/status_texts.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

TMainForm::TMainForm(MainFormOptions options)
    : options(std::move(options)), session(this->options.connect) {
    // An empty working folder becomes the current folder at construction time, and the result is
    // shared with other windows through clientState.
    if (this->options.workingFolder.empty()) this->options.workingFolder = QDir::currentPath().toStdString();
    clientState().workingFolder = this->options.workingFolder;
    buildWindow();
    setWindowTitle(mainCaption());
    disableActions();
    // These lambdas capture this, so they must be cleared before the window is destroyed, which
    // the destructor does.
    clientState().reconnect = [this] { return reconnectQuietly(); };
    clientState().loginPassword = [this](const std::string &password) { session.passwordChanged(password); };
}

TMainForm::~TMainForm() {
    // The qApp focus-change connection is dropped first, so no focus change reaches offerReconnect
    // while the window is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    // The pointer is cleared only while it still points at this window's product list, so a
    // pointer set elsewhere is left alone.
    if (clientState().productListForm == productList.get()) clientState().productListForm = nullptr;
    clientState().reconnect = nullptr;
    clientState().loginPassword = nullptr;
}

QString TMainForm::statusText() const { return statusPanel->text(); }

QPushButton *TMainForm::addActionButton(QAction *action, const char *name) {
    QPushButton *button = makeActionButton(centralWidget(), name, action);
    // From here on the button follows its action's enabled state, so enabling an action is enough
    // to enable its button.
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

void TMainForm::buildWindow() {
    setObjectName("MainForm");
    resize(800, 600);
    auto *central = new QWidget(this);
    setCentralWidget(central);

    regName = new QLabel(central);
    regName->setObjectName("regName");
    regName->setAlignment(Qt::AlignCenter);
    regName->setMinimumHeight(60);
    regName->setStyleSheet("color: blue; font-weight: bold; font-size: 24px;");

    ActionList1 = new QActionGroup(this);
    // The group is non-exclusive; it only gathers the actions so disableActions can reach them all
    // together.
    ActionList1->setExclusive(false);
    const auto makeAction = [this](QAction *&action, const char *name, const char *text, Qt::Key key) {
        action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        ActionList1->addAction(action);
        // The action is also added to the window, so its key works anywhere in the window, whether
        // or not it has a button.
        addAction(action);
    };
    makeAction(helpAction, "helpAction", "說明 F1", Qt::Key_F1);
    makeAction(poAction, "poAction", "入貨管理 F2", Qt::Key_F2);
    makeAction(soAction, "soAction", "出貨管理 F3", Qt::Key_F3);
    makeAction(shiftAction, "shiftAction", "調貨管理 F4", Qt::Key_F4);
    makeAction(productAction, "productAction", "貨品管理 F5", Qt::Key_F5);
    makeAction(customerAction, "customerAction", "客戶管理 F6", Qt::Key_F6);
    makeAction(supplierAction, "supplierAction", "供應商管理 F7", Qt::Key_F7);
    makeAction(settingAction, "settingAction", "進階設定 F8", Qt::Key_F8);
    makeAction(empMsgAction, "empMsgAction", "員工信息 F9", Qt::Key_F9);
    makeAction(reportAction, "reportAction", "倉庫報表 F10", Qt::Key_F10);
    makeAction(exitAction, "exitAction", "退出 F12", Qt::Key_F12);

    connect(helpAction, &QAction::triggered, this, &TMainForm::helpActionExecute);
    connect(poAction, &QAction::triggered, this, &TMainForm::poActionExecute);
    connect(soAction, &QAction::triggered, this, &TMainForm::soActionExecute);
    connect(shiftAction, &QAction::triggered, this, &TMainForm::shiftActionExecute);
    connect(productAction, &QAction::triggered, this, &TMainForm::productActionExecute);
    connect(customerAction, &QAction::triggered, this, &TMainForm::customerActionExecute);
    connect(supplierAction, &QAction::triggered, this, &TMainForm::supplierActionExecute);
    connect(settingAction, &QAction::triggered, this, &TMainForm::settingActionExecute);
    connect(empMsgAction, &QAction::triggered, this, &TMainForm::empMsgActionExecute);
    connect(reportAction, &QAction::triggered, this, &TMainForm::reportActionExecute);

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    const std::pair<QAction *, const char *> moduleButtons[] = {
        {poAction, "poButton"},           {soAction, "soButton"},
        {shiftAction, "shiftButton"},     {productAction, "productButton"},
        {customerAction, "customerButton"}, {supplierAction, "supplierButton"},
        {settingAction, "settingButton"}, {empMsgAction, "empMsgButton"},
        {reportAction, "reportButton"},   {helpAction, "helpButton"},
    };
    int place = 0;
    for (const auto &[action, name] : moduleButtons) {
        // The grid has three columns. Places 0 to 9 fill rows 0 to 3, so helpButton at place 9
        // lands at row 3, column 0, beside the two buttons added below.
        grid->addWidget(addActionButton(action, name), place / 3, place % 3);
        ++place;
    }
    XiButton2 = new QPushButton("更改密碼", central);
    XiButton2->setObjectName("XiButton2");
    connect(XiButton2, &QPushButton::clicked, this, &TMainForm::passwordActionExecute);
    reconnectButton = new QPushButton("重新連線", central);
    reconnectButton->setObjectName("reconnectButton");
    connect(reconnectButton, &QPushButton::clicked, this, &TMainForm::reconnectButtonClick);
    closeButton = new QPushButton("離開 F12", central);
    closeButton->setObjectName("closeButton");
    // close() goes through closeEvent, so leaving by this button takes the same path as closing
    // the window.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    grid->addWidget(XiButton2, 3, 1);
    grid->addWidget(reconnectButton, 3, 2);
    // closeButton takes row 4 on its own, in the right-hand column.
    grid->addWidget(closeButton, 4, 2);
    // Every button in the central widget, module and extra buttons alike, gets the same height and
    // font.
    for (QPushButton *button : central->findChildren<QPushButton *>()) {
        button->setMinimumHeight(64);
        QFont font = button->font();
        font.setPointSize(15);
        font.setBold(true);
        button->setFont(font);
    }

    branch = new QComboBox(central);
    branch->setObjectName("branch");
    branch->hide();

    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(24, 12, 24, 12);
    column->addWidget(regName);
    column->addSpacing(8);
    column->addLayout(grid);
    column->addStretch();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    statusPanel = new QLabel(loggedOutStatus(), StatusBar1);
    statusPanel->setObjectName("statusPanel0");
    StatusBar1->addWidget(statusPanel, 1);
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // The interval is set here, but the timer is not started.
    Timer1->setInterval(options.pollInterval);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    connect(&reconnectOffer, &ReconnectOffer::answered, this, &TMainForm::reconnectOfferAnswered);
    connect(&reconnectOffer, &ReconnectOffer::frontClosed, this, &TMainForm::offerOnceBoxClosed);
    // The offer moves to the window the employee turns to.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TMainForm::offerReconnect);

    centreOnScreen(this, nullptr);
}

void TMainForm::disableActions() {
    // This covers every action in the group, help included. Their buttons follow through the
    // enabledChanged link, while closeButton stays enabled.
    for (QAction *action : ActionList1->actions()) action->setEnabled(false);
    XiButton2->setEnabled(false);
    reconnectButton->setEnabled(false);
}

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Only the first show starts the login; a later hide and show does not run FormShow again.
    if (shownOnce) return;
    shownOnce = true;
    // After the window is on screen, so the login dialog stacks over it.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}
