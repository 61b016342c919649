#pragma once
// The rights the server enforces: a change is accepted only when the
// employee's own client would offer it. The client enables each action from
// the employee's four rights sets (bit meanings on the Employee record):
//
//   PO      insert: (use 1 and insert 0) or use 2 (the sales window's
//             "入貨" button opens a new purchase order without the insert
//             right); update: use 1 and update 3; cancel: use 1 and delete 0
//   SO      insert: use 2 and insert 1; update: use 2 and update 4;
//           cancel: use 2 and delete 1
//   Shift   insert: use 3 and insert 2; cancel: use 3 and delete 2
//   Product insert: insert 3 (the product list's 加入, which the import
//             follows too) with use 4, or from a purchase-order window in
//             entry mode (加入貨品: use 2, or use 1 with insert 0 or
//             update 3); update: use 4 and update 0; delete: use 4 and
//             delete 3
//   Customer  use 5 with insert 4 / update 1 / delete 4
//   Supplier  use 6 with insert 5 / update 2 / delete 5
//   Branch    use 7 and use 0 (settings window, "倉庫管理")
//   Employee  use 7 and use 1 ("員工管理"); a password of one's own is
//             changed through ChangePassword, not here
//   ProductCategory  use 7 and use 2 ("貨品類別"); insert also with use 4
//             and insert 3 (the product import creates categories)
//   CustomerCategory, BarcodeSetup  use 7
//   Stock   insert: anybody (the stock take of the report windows);
//           cancel: use 7 (the adjustment list of the settings window)
//   EmpMsg  anybody; only the sender changes or removes a message, which
//           the update and delete procedures check against the record
// Any other table or change: refused. ADMIN holds every right, whatever its
// stored words say.
#include "common/records/master_records.h"

#include <string_view>

enum class RecordChange { insert, update, remove };

bool mayChange(const Employee &employee, std::string_view table, RecordChange change);
