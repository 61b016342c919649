#include "client/documents/document_window/branch_boxes.h"

#include "client/shell/state/client_state.h"

#include <QComboBox>

#include <algorithm>

int documentBranchPosition(const std::vector<std::int32_t> &branchOids, std::int32_t employeeBranch, int listItem) {
    if (branchOids.empty()) return -1;
    const auto own = std::find(branchOids.begin(), branchOids.end(), employeeBranch);
    if (employeeBranch != 0 && own != branchOids.end()) return int(own - branchOids.begin());
    if (listItem <= 0 || listItem > int(branchOids.size())) return 0;
    return listItem - 1;
}

namespace {

// Each item keeps its branch oid, so that the box answers for itself even
// when it holds a single name.
void addBranchItem(QComboBox *box, const QComboBox &listFilter, int position) {
    const std::vector<std::int32_t> &oids = clientState().branchOids;
    box->addItem(listFilter.itemText(position + 1), position < int(oids.size()) ? oids[std::size_t(position)] : 0);
}

} // namespace

std::int32_t fillNewDocumentBranch(QComboBox *box, const QComboBox &listFilter) {
    box->clear();
    for (int item = 1; item < listFilter.count(); ++item) addBranchItem(box, listFilter, item - 1);
    const std::vector<std::int32_t> &oids = clientState().branchOids;
    const std::vector<std::int32_t> shown(oids.begin(), oids.begin() + std::min<std::ptrdiff_t>(box->count(), oids.size()));
    box->setCurrentIndex(documentBranchPosition(shown, clientState().currentEmployee.branch, listFilter.currentIndex()));
    box->setEnabled(false);
    return selectedDocumentBranch(*box);
}

bool showDocumentBranch(QComboBox *box, const QComboBox &listFilter, std::int32_t branchOid) {
    box->clear();
    const std::vector<std::int32_t> &oids = clientState().branchOids;
    const auto found = std::find(oids.begin(), oids.end(), branchOid);
    if (found == oids.end() || int(found - oids.begin()) + 1 >= listFilter.count()) return false;
    addBranchItem(box, listFilter, int(found - oids.begin()));
    box->setCurrentIndex(0);
    return true;
}

std::int32_t selectedDocumentBranch(const QComboBox &box) {
    return box.currentIndex() < 0 ? 0 : box.currentData().toInt();
}
