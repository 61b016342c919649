/*
 * Test doubles stand in for the module windows and the product list. registerFakeWindows clears
 * the module registry and registers a factory for each module; each fake it builds carries named
 * insert, update and delete actions and three buttons. A zero-delay timer, run once the dialog's
 * event loop starts, copies their enabled states, the combo items and index, and whether a
 * connection was lent into `opened`, then rejects the dialog. `opened` is captured by reference
 * and must outlive every window shown.
 */
#include "tests/client_shell/fake_windows.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Reset on each registration, so lastProductList never returns a window from an earlier one; the
// window itself belongs to whoever holds the unique_ptr.
FakeProductList *madeProductList = nullptr;

// Windows with an "所有" entry in their branch combo, as the list windows have.
bool comboHasAll(Module module) {
    return module == Module::purchaseOrders || module == Module::salesOrders || module == Module::transfers;
}

// Object names let the recorder key enabled states by name; parenting to the dialog ties their
// lifetime to it.
void addControls(QDialog *dialog) {
    for (const char *name : {"insertAction", "updateAction", "deleteAction"}) {
        auto *action = new QAction(name, dialog);
        action->setObjectName(name);
        dialog->addAction(action);
    }
    for (const char *name : {"branchButton", "employeeButton", "productCategoryButton"})
        (new QPushButton(name, dialog))->setObjectName(name);
}

}  // namespace

FakeModuleWindow::FakeModuleWindow(QWidget *owner, bool comboWithAllEntry) : QDialog(owner) {
    addControls(this);
    branch = new QComboBox(this);
    if (comboWithAllEntry) branch->addItem("所有");
    // Connected after the 所有 entry is added, so that insertion's index change is not counted as a
    // refresh.
    connect(branch, &QComboBox::currentIndexChanged, this, [this] {
        if (!connection) ++refreshesWithoutConnection;
    });
}

FakeProductList::FakeProductList(QWidget *owner) : QDialog(owner) {
    addControls(this);
    actionPanel = new QWidget(this);
    actionPanel->setObjectName("actionPanel");
}

void FakeProductList::setPickerMode(bool picker) { actionPanel->setVisible(!picker); }

void FakeProductList::setCategories(const std::vector<std::int32_t> &oids, const std::vector<std::string> &names) {
    categoryOids = oids;
    categoryNames = names;
}

void registerFakeWindows(std::vector<OpenedWindow> &opened, bool withProductList) {
    clearModuleRegistry();
    for (Module module : {Module::purchaseOrders, Module::salesOrders, Module::transfers, Module::customers,
                          Module::suppliers, Module::settings, Module::staffMessages, Module::branchReport}) {
        registerModuleWindow(module, [&opened, module](QWidget *owner) {
            auto window = std::make_unique<FakeModuleWindow>(owner, comboHasAll(module));
            FakeModuleWindow *shown = window.get();
            // Records the window once it is shown modally, then closes it.
            QTimer::singleShot(0, shown, [&opened, module, shown] {
                OpenedWindow record{module, {}, {}, shown->branch->currentIndex(), shown->connection != nullptr,
                                    shown->refreshesWithoutConnection};
                for (QAction *action : shown->actions()) record.enabled[action->objectName().toStdString()] = action->isEnabled();
                for (QPushButton *button : shown->findChildren<QPushButton *>())
                    record.enabled[button->objectName().toStdString()] = button->isEnabled();
                for (int i = 0; i < shown->branch->count(); ++i) record.comboItems.push_back(shown->branch->itemText(i).toStdString());
                opened.push_back(record);
                // Rejecting ends the modal loop so the opener returns.
                shown->reject();
            });
            return window;
        });
    }
    madeProductList = nullptr;
    if (withProductList)
        registerProductListWindow([](QWidget *owner) {
            auto list = std::make_unique<FakeProductList>(owner);
            madeProductList = list.get();
            return list;
        });
}

FakeProductList *lastProductList() { return madeProductList; }
