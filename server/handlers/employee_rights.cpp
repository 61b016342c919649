/*
 * Decides whether an employee may insert, update or remove a record of a table. mayChange first
 * takes the employee's rights in force, then picks a rule by table name. Most tables go through
 * moduleChange: a use bit opens the module, then one bit each for insert, update and remove. For a
 * sales order update with use bit 2 and update bit 4 set, that is permission 4 and
 * updatePermission 16, and both tests pass.
 */
#include "server/handlers/employee_rights.h"

#include "common/records/rights_held.h"

namespace {

// Tests bit `bit` of the word, counting the lowest as 0.
bool has(std::int32_t rights, int bit) { return (rights >> bit) & 1; }

struct Rights {
    Employee e;  // with the rights in force

    bool use(int bit) const { return has(e.permission, bit); }
    bool insert(int bit) const { return has(e.insertPermission, bit); }
    bool update(int bit) const { return has(e.updatePermission, bit); }
    bool remove(int bit) const { return has(e.deletePermission, bit); }

    // A purchase-order window in entry mode: a new order, from its list or
    // from a sales window, or an order the employee may change.
    bool purchaseEntry() const { return use(2) || (use(1) && (insert(0) || update(3))); }
};

// The three changes of a module opened by `use` bit, each with its own bit.
bool moduleChange(const Rights &r, RecordChange change, int use, int insertBit, int updateBit, int deleteBit) {
    // Without the module's use bit no change is allowed, whatever the change bits say.
    if (!r.use(use)) return false;
    switch (change) {
    case RecordChange::insert: return r.insert(insertBit);
    case RecordChange::update: return r.update(updateBit);
    case RecordChange::remove: return r.remove(deleteBit);
    }
    // Reached only for a value outside the three changes.
    return false;
}

bool productChange(const Rights &r, RecordChange change) {
    // A product insert needs insert bit 3 in both ways: with the product module, or from a
    // purchase order window in entry mode.
    if (change == RecordChange::insert) return r.insert(3) && (r.use(4) || r.purchaseEntry());
    return moduleChange(r, change, 4, 3, 0, 3);
}

bool purchaseChange(const Rights &r, RecordChange change) {
    // A purchase order insert is allowed by use bit 2 alone, with no insert bit.
    if (change == RecordChange::insert) return (r.use(1) && r.insert(0)) || r.use(2);
    return moduleChange(r, change, 1, 0, 3, 0);
}

bool transferChange(const Rights &r, RecordChange change) {
    // Transfers are never updated, whatever the bits say.
    return change != RecordChange::update && moduleChange(r, change, 3, 2, 0, 2);
}

bool adjustmentChange(const Rights &r, RecordChange change) {
    // Any employee may insert an adjustment; only use bit 7 allows removing one, and none may
    // update one.
    if (change == RecordChange::insert) return true;
    return change == RecordChange::remove && r.use(7);
}

bool productCategoryChange(const Rights &r, RecordChange change) {
    // The settings rights allow any change; the product rights allow only an insert.
    return (r.use(7) && r.use(2)) || (change == RecordChange::insert && r.use(4) && r.insert(3));
}

}  // namespace

bool mayChange(const Employee &employee, std::string_view table, RecordChange change) {
    // The bits read are those of withRightsInForce, not necessarily the stored words.
    const Rights r{withRightsInForce(employee)};
    if (table == "PO") return purchaseChange(r, change);
    if (table == "SO") return moduleChange(r, change, 2, 1, 4, 1);
    if (table == "Shift") return transferChange(r, change);
    if (table == "Product") return productChange(r, change);
    if (table == "Customer") return moduleChange(r, change, 5, 4, 1, 4);
    if (table == "Supplier") return moduleChange(r, change, 6, 5, 2, 5);
    if (table == "Branch") return r.use(7) && r.use(0);
    if (table == "Employee") return r.use(7) && r.use(1);
    if (table == "ProductCategory") return productCategoryChange(r, change);
    if (table == "CustomerCategory") return r.use(7);
    if (table == "BarcodeSetup") return change == RecordChange::update && r.use(7);
    if (table == "Stock") return adjustmentChange(r, change);
    // Always allowed here; whose message it is gets checked by the procedures on the record.
    if (table == "EmpMsg") return true;
    // Any unknown table is refused.
    return false;
}
