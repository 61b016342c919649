#pragma once
// What the main window needs of every window it opens. A window implements
// this next to its QDialog and registers a factory (module_registry.h); the
// registry lends the connection as it makes the window, then the opener
// enables the actions the employee's rights allow, fills the branch combo
// (which may refresh the window) and shows the window modally.
//
//     class TCustomerListForm : public QDialog, public ModuleWindow {
//         QDialog &window() override { return *this; }
//         void setConnection(WWWconnection *c) override { connection = c; }
//     };
#include "common/protocol/www_connection.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QDialog;

class ModuleWindow {
public:
    virtual ~ModuleWindow() = default;

    virtual QDialog &window() = 0;
    // The main window's connection, lent: the window never frees it.
    virtual void setConnection(WWWconnection *connection) = 0;
    // The combo the opener fills with the branch names (after any items it
    // already holds, such as "所有"); none when the window has no branch combo.
    virtual QComboBox *branchCombo() { return nullptr; }
    // Reloads the window's rows from the server.
    virtual void refresh() {}

    // Enables or disables the QAction, or else the widget, whose objectName
    // is `name` (its buttons follow an action). False when there is none.
    bool enableControl(const QString &name, bool enabled);
    int showModal();
};

// The one product list, created after login and kept until the main window
// closes; document, report and message windows use it as a picker.
class ProductListWindow : public ModuleWindow {
public:
    // Picker mode hides the list's `actionPanel`.
    virtual void setPickerMode(bool picker) = 0;
    virtual std::int32_t branchParameter() const = 0;
    virtual void setBranchParameter(std::int32_t branchOid) = 0;
    // Rebuilds the category combo ("所有" and the names) and `categoryOids`
    // together and selects item 0.
    virtual void setCategories(const std::vector<std::int32_t> &oids, const std::vector<std::string> &names) = 0;
};
