#pragma once
// The branch box of a new document: the list window's branch names without
// its "所有", locked on the branch the document is for. That is the
// employee's own branch when it is one of them; otherwise the branch the
// list shows (the first one while the list shows "所有").
#include <cstdint>
#include <vector>

class QComboBox;

// The position in `branchOids` to preselect. `listItem` is the item selected
// in the list's branch filter (0 = "所有", k = entry k-1 of `branchOids`).
// -1 when there is no branch at all.
int documentBranchPosition(const std::vector<std::int32_t> &branchOids, std::int32_t employeeBranch, int listItem);

// Fills `box` with the list's branch names (items 1.. of `listFilter`),
// selects the position above and disables the box. Returns the oid of the
// branch selected, 0 when there is none.
std::int32_t fillNewDocumentBranch(QComboBox *box, const QComboBox &listFilter);

// A saved document: the box holds only the name of its branch (the list
// filter's item for that oid), selected. False when the branch is unknown.
bool showDocumentBranch(QComboBox *box, const QComboBox &listFilter, std::int32_t branchOid);

// The oid of the branch selected in a box filled as above, 0 when none.
std::int32_t selectedDocumentBranch(const QComboBox &box);
