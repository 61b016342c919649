#include "client/reports/windows/record_pickers.h"

#include "client/shell/grid/string_grid_view.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/state/client_state.h"

#include <QDialog>
#include <QWidget>

namespace {

// The selected row of the list's grid after OK: its oid, its code (column 1)
// and the text of `nameColumn`.
std::optional<PickedRecord> pickFrom(ModuleWindow &list, int nameColumn) {
    if (QWidget *panel = list.window().findChild<QWidget *>(QStringLiteral("actionPanel"))) panel->hide();
    if (list.showModal() != QDialog::Accepted) return std::nullopt;
    const auto *grid = list.window().findChild<StringGridView *>(QStringLiteral("grid"));
    if (!grid || grid->selectedRow() < 1 || grid->selectedOid() <= 0) return std::nullopt;
    const int row = grid->selectedRow();
    return PickedRecord{grid->selectedOid(), grid->grid().cell(row, 1), grid->grid().cell(row, nameColumn)};
}

}  // namespace

bool canPickSupplier() { return hasModuleWindow(Module::suppliers); }

std::optional<PickedRecord> pickSupplier(QWidget *owner, WWWconnection *connection) {
    const std::unique_ptr<ModuleWindow> list = createModuleWindow(Module::suppliers, owner, *connection);
    if (!list) return std::nullopt;
    list->refresh();
    return pickFrom(*list, 2);
}

bool canPickProduct() { return clientState().productListForm != nullptr; }

std::optional<PickedRecord> pickProduct(std::int32_t branchOid) {
    ProductListWindow *list = clientState().productListForm;
    if (!list) return std::nullopt;
    list->setPickerMode(true);
    // The warehouse's costs and quantities as they are now (another window
    // may have moved stock since), and the rows its boxes ask for: a search
    // of one page empties the boxes, and rows kept from it would show a
    // filter nothing on screen names. A new warehouse starts at the first page.
    list->setBranchParameter(branchOid);
    list->refresh();
    return pickFrom(*list, 3);
}
