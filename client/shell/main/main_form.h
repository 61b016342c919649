#pragma once
// The client's main window: the login loop, the one connection to the
// server, the module buttons enabled by the employee's rights, the message
// poll and the reconnect. The module windows register themselves
// (client/shell/modules/module_registry.h); a module without a window keeps
// its action disabled.
#include "client/shell/login/first_start.h"
#include "client/shell/main/login_settings.h"
#include "client/shell/main/reconnect_offer.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/session/server_session.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class TEmployeeLoginForm;

struct MainFormOptions {
    // Empty: the current folder when the window is made.
    std::filesystem::path workingFolder;
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::string firstPassword = firstStartPassword(nullptr);  // the program passes its setting
    std::optional<NetAddress> server;     // from the command line
    ConnectOptions connect;               // 5 attempts, 5 seconds apart
    int pollInterval = 30000;             // milliseconds
    int messagePollInterval = 5000;       // while the message list is open
};

// The client's help page, under the working folder.
constexpr const char *helpPage = "client_help/index.htm";

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(MainFormOptions options = {});
    ~TMainForm() override;

    WWWconnection &connection() { return session.connection(); }
    // The text of status panel 0.
    QString statusText() const;

    QLabel *regName;
    QStatusBar *StatusBar1;
    QLabel *statusPanel;  // panel 0 of StatusBar1
    QComboBox *branch;    // hidden: the branch names in `branchOids` order
    QTimer *Timer1;
    QPushButton *reconnectButton;
    QPushButton *XiButton2;  // 更改密碼
    QPushButton *closeButton;

    QActionGroup *ActionList1;
    QAction *helpAction;
    QAction *poAction;
    QAction *soAction;
    QAction *shiftAction;
    QAction *productAction;
    QAction *customerAction;
    QAction *supplierAction;
    QAction *settingAction;
    QAction *empMsgAction;
    QAction *reportAction;
    QAction *exitAction;  // never enabled

    // While the message list is open.
    ModuleWindow *messageListForm = nullptr;
    // The next poll that finds new messages while the list is closed says so.
    bool newMessageNotice = false;

public slots:
    void FormShow();
    void Timer1Timer();
    void reconnectButtonClick();
    void passwordActionExecute();
    void helpActionExecute();
    void poActionExecute();
    void soActionExecute();
    void shiftActionExecute();
    void productActionExecute();
    void customerActionExecute();
    void supplierActionExecute();
    void settingActionExecute();
    void empMsgActionExecute();
    void reportActionExecute();

signals:
    // The login loop is over: logged in, or the window closes.
    void loginLoopEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QPushButton *addActionButton(QAction *action, const char *name);
    void disableActions();
    // Login steps after the server accepted the login; false when the
    // employee could not be loaded and the login dialog must come again.
    bool loadLogin(std::int32_t employeeOid);
    void enableByRights();
    void showEmployeeStatus();
    // After a reconnect: the employee's rights, the branches and the product
    // categories read again, since a window may have changed them while the
    // connection was down, or lost their reload. Throws ConnectionLost.
    void reloadSession();
    void fillBranchCombo();
    void createProductList();
    // The server speaks another version: the updater or a message.
    void versionMismatch();
    void openModule(Module module);
    // The connection is lost: the offer to reconnect stands over the window
    // in front (reconnect_offer.h), except over a window's own message about
    // it, and follows the employee from window to window. After an answer
    // it waits for the poll's next turn.
    void offerReconnect();
    void reconnectOfferAnswered(bool reconnect);
    // After the box in front has closed, once its exec has returned.
    void offerOnceBoxClosed();
    // Saves in doubt of windows closed while the server could not be
    // reached, looked for once connected (pending_doubts.h).
    void settleClosedWindowsDoubts();
    // Before the session ends: those doubts are settled when the server can
    // be reached; otherwise the employee is asked whether to end anyway.
    bool pendingDoubtsLetClose();
    // Runs `box` from the event loop once the poll's turn has ended, so that
    // the poll goes on while the box is open.
    void showAfterPoll(const std::function<void()> &box);
    // The reconnect without its messages; the poll starts again when it
    // succeeds.
    bool reconnectQuietly();
    void showLoginMessage(const QString &message);

    MainFormOptions options;
    ServerSession session;
    std::unique_ptr<ProductListWindow> productList;
    ReconnectOffer reconnectOffer;
    bool reconnectOfferAnsweredThisTurn = false;
    bool shownOnce = false;
};
