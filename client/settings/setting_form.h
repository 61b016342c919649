#pragma once
// 進階設定: the door to the windows that keep the reference data (branches,
// employees, product and customer categories, stock adjustments, the label
// settings) and to the company-wide reports. The main window opens it with
// F8, enables the first three buttons by the employee's rights and lends its
// connection. Every window opened here is owned by this one, gets the
// connection, loads its rows, is shown modally and freed. After the branch
// list closes the client's branch list is read again (the branch list does
// that itself as it closes); after the product category list closes the
// product list's categories are.
#include "client/shell/modules/module_window.h"

#include <QDialog>

class QAction;
class QPushButton;

class TSettingForm : public QDialog, public ModuleWindow {
    Q_OBJECT
public:
    explicit TSettingForm(QWidget *owner);

    WWWconnection *connection = nullptr;  // lent by the main window

    QPushButton *branchButton;            // 倉庫管理, permission bit 0
    QPushButton *employeeButton;          // 員工管理, permission bit 1
    QPushButton *productCategoryButton;   // 貨品類別, permission bit 2
    QPushButton *customerCategoryButton;  // 客戶類別
    QPushButton *stockButton;             // 庫存調整
    QPushButton *barcodeButton;           // 條碼設定
    QPushButton *reportButton;            // 報表
    QPushButton *closeButton;             // exitAction
    QPushButton *XiButton1;               // helpAction
    QAction *exitAction;                  // 離開 Esc
    QAction *helpAction;                  // 說明 F1, enabled when the page exists

    void branchButtonClick();
    void employeeButtonClick();
    void productCategoryButtonClick();
    void customerCategoryButtonClick();
    void barcodeButtonClick();
    void reportButtonClick();
    void helpActionExecute();

    // ModuleWindow
    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
};

// Makes TSettingForm the main window's "進階設定 F8".
void registerSettingWindow();
