#pragma once
// Module windows as the main window sees them: they record what the opener
// gave them, and tests register them in place of the real windows.
#include "client/shell/modules/module_registry.h"

#include <QDialog>

#include <map>
#include <vector>

class QAction;
class QComboBox;

class FakeModuleWindow : public QDialog, public ModuleWindow {
public:
    FakeModuleWindow(QWidget *owner, bool comboWithAllEntry);

    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    QComboBox *branchCombo() override { return branch; }
    void refresh() override { ++refreshes; }

    WWWconnection *connection = nullptr;
    QComboBox *branch;
    int refreshes = 0;
    // Like the list windows, a change of the branch combo refreshes; these
    // are the refreshes that found no connection.
    int refreshesWithoutConnection = 0;
};

class FakeProductList : public QDialog, public ProductListWindow {
public:
    explicit FakeProductList(QWidget *owner);

    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    void refresh() override { ++refreshes; }
    void setPickerMode(bool picker) override;
    std::int32_t branchParameter() const override { return branch; }
    void setBranchParameter(std::int32_t oid) override { branch = oid; }
    void setCategories(const std::vector<std::int32_t> &oids, const std::vector<std::string> &names) override;

    WWWconnection *connection = nullptr;
    QWidget *actionPanel;
    std::vector<std::int32_t> categoryOids;
    std::vector<std::string> categoryNames;
    std::int32_t branch = -1;
    int refreshes = 0;
};

// What the opened windows looked like while they were shown.
struct OpenedWindow {
    Module module;
    std::map<std::string, bool> enabled;  // insertAction, updateAction, deleteAction, buttons
    std::vector<std::string> comboItems;
    int comboIndex = -1;
    bool hasConnection = false;
    int refreshesWithoutConnection = 0;
};

// Registers a fake window for every module; each one, when shown, records
// itself into `opened` and closes.
void registerFakeWindows(std::vector<OpenedWindow> &opened, bool withProductList = true);
// The product list made by the last login (null when none).
FakeProductList *lastProductList();
