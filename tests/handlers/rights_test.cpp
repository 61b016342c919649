/*
 * Checks the server's rights rules end to end. A clerk session is given chosen rights sets,
 * written straight into the database. It then attempts an insert, update or delete over the wire,
 * and each case compares the reply status with a state snapshot taken before and after. A refused
 * attempt must return Refused and leave the snapshot equal; an accepted one must return Ok or a
 * positive oid and change it. Cases run in order against one shared database, so later cases see
 * what earlier accepted changes left.
 */
#include "common/db/sql_statement.h"
#include "common/wire/record_forms.h"
#include "tests/handlers/record_fixture.h"

#include <functional>
#include <optional>

namespace {

// The four rights sets an employee holds.
struct Held {
    std::int32_t permission = 0;
    std::int32_t insert = 0;
    std::int32_t update = 0;
    std::int32_t remove = 0;
};

// Sets one bit per listed index, for example bits({0, 2}) = 1 | 4 = 5.
constexpr std::int32_t bits(std::initializer_list<int> list) {
    std::int32_t set = 0;
    for (int bit : list) set |= 1 << bit;
    return set;
}

// Every right the employee window offers except the named bits.
Held allBut(std::int32_t permission, std::int32_t insert = 0, std::int32_t update = 0, std::int32_t remove = 0) {
    // Each set is masked to its own width before the named bits are taken away. For example,
    // allBut(bits({2}), bits({0})) gives permission 0xFF & ~4 = 251, insert 0x3F & ~1 = 62, update
    // 31 and remove 63.
    return {0xFF & ~permission, 0x3F & ~insert, 0x1F & ~update, 0x3F & ~remove};
}

// When refused is present, it is tried first and must yield Refused with the state unchanged;
// accepted is tried next and must change the state. A case without refused checks acceptance only.
struct RightsCase {
    const char *what;
    std::optional<Held> refused;  // rights that must not be enough
    Held accepted;                // rights that must be enough
    std::function<std::int32_t()> attempt;
    std::function<std::string()> state;  // what an accepted change alters
};

class Rights : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Every test sets the clerk's rights with hold or setRights before sending requests
        // through this session.
        clerkOid = server->addEmployee("CLERK", "PW");
        clerk = server->login("CLERK", "PW");
    }

    // All four sets are written at once, so any set a Held leaves out is stored as 0 rather than
    // kept from an earlier case.
    void hold(const Held &held) { setRights(clerkOid, held.permission, held.insert, held.update, held.remove); }

    // The row count is returned as text, so it can serve as a case's state snapshot next to names,
    // sizes and cancel flags.
    std::string count(const char *table) {
        std::string text;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, std::string("SELECT count(*) FROM ") + table);
            select.step();
            text = std::to_string(select.columnInt(0));
        });
        return text;
    }

    std::int32_t clerkOid = 0;
    std::unique_ptr<WWWconnection> clerk;
};

// Inserts answer with a new oid and changes with Ok, so either one counts as acceptance; any other
// status that is not positive does not.
bool accepted(std::int32_t status) { return status == Ok || status > 0; }

TEST_F(Rights, EveryChangeNeedsTheRightsTheClientOffersItWith) {
    // pen has 50 in each branch and feeds the seed documents below; spare has no rows and is later
    // renamed and then deleted.
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 50}, {south, 50}});
    const std::int32_t spare = addProduct("橡皮", "P2", {});
    // These admin-made records are the targets of the change and cancel cases. Their statuses are
    // used as oids without being checked.
    const std::int32_t order = insertPO(*admin, purchase(north, {{1.0f, 1, pen}})).status;
    const std::int32_t sold = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    const std::int32_t moved = insertShift(*admin, transfer(north, south, {{1, pen}})).status;
    const std::int32_t adjusted = insertStock(*admin, adjustment(pen, north, 1));
    CustomerCategory group;
    group.name = "零售";
    const std::int32_t groupOid = insertMaster(*admin, "CustomerCategory", group, packCustomerCategory);

    // The record is taken by value, so the caller's copy is untouched and a renamed copy is
    // returned.
    auto named = [](auto record, const char *name) {
        record.name = name;
        return record;
    };
    auto barcodeVersion = [&] {
        std::string text;
        server->withDatabase([&](zelboDatabase &db) {
            BarcodeSetup setup;
            loadSingle(db, setup);
            text = std::to_string(setup.version);
        });
        return text;
    };
    // The case renames the clerk's own record and its state is the stored name, so only the name
    // has to differ.
    auto ownRecordAsRead = [&] {
        Employee self = named(stored<Employee>(clerkOid), "我");
        self.password = "";  // replies never carry the stored hash
        return self;
    };
    auto makeProduct = [&] {
        Product item;
        item.name = "新品";
        item.category = category;
        return item;
    };
    auto makeCustomer = [&] {
        Customer buyer;
        buyer.name = "陳小姐";
        buyer.category = groupOid;
        return buyer;
    };

    // Order matters here. The product change renames spare before the product delete removes it,
    // and the cancel cases act on the documents inserted above. In the first case, for example,
    // the refused rights are permission 251 and insert 62, which lack insert bit 0; the accepted
    // rights are permission 3 and insert 1.
    const RightsCase cases[] = {
        {"purchase order from its list", allBut(bits({2}), bits({0})), {bits({0, 1}), bits({0})},
         [&] { return insertPO(*clerk, purchase(north, {})).status; }, [&] { return count("PO"); }},
        {"purchase order from a sales window", Held{bits({0, 1})}, {bits({0, 2})},
         [&] { return insertPO(*clerk, purchase(north, {})).status; }, [&] { return count("PO"); }},
        {"sales order", allBut(0, bits({1})), {bits({0, 2}), bits({1})},
         [&] { return insertSO(*clerk, sale(north, {})).status; }, [&] { return count("SO"); }},
        {"transfer", allBut(bits({3})), {bits({0, 3}), bits({2})},
         [&] { return insertShift(*clerk, transfer(north, south, {})).status; }, [&] { return count("Shift"); }},
        {"product from its list or the import", allBut(0, bits({3})), {bits({0, 4}), bits({3})},
         [&] { return insertProduct(*clerk, makeProduct(), {}); },
         [&] { return count("Product"); }},
        {"product from a purchase window", Held{bits({0, 1}), bits({0})}, {bits({0, 1}), bits({0, 3})},
         [&] { return insertProduct(*clerk, makeProduct(), {}); },
         [&] { return count("Product"); }},
        {"customer", allBut(0, bits({4})), {bits({0, 5}), bits({4})},
         [&] { return insertMaster(*clerk, "Customer", makeCustomer(), packCustomer); },
         [&] { return count("Customer"); }},
        {"supplier change", allBut(0, 0, bits({2})), {bits({0, 6}), 0, bits({2})},
         [&] { return updateMaster(*clerk, "Supplier", supplier, named(stored<Supplier>(supplier), "新名"), packSupplier); },
         [&] { return stored<Supplier>(supplier).name; }},
        {"product change", allBut(bits({4})), {bits({0, 4}), 0, bits({0})},
         [&] { return updateProduct(*clerk, spare, named(stored<Product>(spare), "改名"), {{north, 0, 1}, {south, 0, 1}}); },
         [&] { return stored<Product>(spare).name; }},
        {"purchase order change", allBut(0, 0, bits({3})), {bits({0, 1}), 0, bits({3})},
         [&] { return updatePO(*clerk, order, purchase(north, {})).status; },
         [&] { return std::to_string(stored<PO>(order).pItems.size()); }},
        {"sales order cancel", allBut(0, 0, 0, bits({1})), {bits({0, 2}), 0, 0, bits({1})},
         [&] { return deleteRecord(*clerk, "SO", sold); }, [&] { return std::to_string(stored<SO>(sold).cancel); }},
        {"transfer cancel", allBut(bits({3})), {bits({0, 3}), 0, 0, bits({2})},
         [&] { return deleteRecord(*clerk, "Shift", moved); },
         [&] { return std::to_string(stored<Shift>(moved).cancel); }},
        {"product delete", allBut(0, 0, 0, bits({3})), {bits({0, 4}), 0, 0, bits({3})},
         [&] { return deleteRecord(*clerk, "Product", spare); }, [&] { return count("Product"); }},
        {"branch", allBut(bits({7})), {bits({0, 7})},
         [&] { return insertBranch(*clerk, named(Branch{}, "西倉")); }, [&] { return count("Branch"); }},
        {"employee", allBut(bits({1})), {bits({0, 1, 7})},
         [&] { return insertMaster(*clerk, "Employee", named(Employee{}, "新人"), packEmployee); },
         [&] { return count("Employee"); }},
        {"own employee record", Held{bits({0})}, {bits({0, 1, 7})},
         [&] { return updateMaster(*clerk, "Employee", clerkOid, ownRecordAsRead(), packEmployee); },
         [&] { return stored<Employee>(clerkOid).name; }},
        {"product category", allBut(bits({2, 4})), {bits({0, 2, 7})},
         [&] { return insertMaster(*clerk, "ProductCategory", named(ProductCategory{}, "新類"), packProductCategory); },
         [&] { return count("ProductCategory"); }},
        {"product category from the import", allBut(bits({2}), bits({3})), {bits({0, 4}), bits({3})},
         [&] { return insertMaster(*clerk, "ProductCategory", named(ProductCategory{}, "匯入類"), packProductCategory); },
         [&] { return count("ProductCategory"); }},
        {"customer category change", allBut(bits({7})), {bits({0, 7})},
         [&] { return updateMaster(*clerk, "CustomerCategory", groupOid, named(stored<CustomerCategory>(groupOid), "批發"), packCustomerCategory); },
         [&] { return stored<CustomerCategory>(groupOid).name; }},
        {"label settings", allBut(bits({7})), {bits({0, 7})},
         [&] {
             // The stored settings are sent back unchanged with oid 0. The state is the stored
             // version, so acceptance shows as a version change, not a field change.
             BarcodeSetup setup;
             server->withDatabase([&](zelboDatabase &db) { loadSingle(db, setup); });
             return updateMaster(*clerk, "BarcodeSetup", 0, setup, packBarcodeSetup);
         },
         barcodeVersion},
        {"adjustment cancel", allBut(bits({7})), {bits({0, 7})},
         [&] { return deleteRecord(*clerk, "Stock", adjusted); },
         [&] { return std::to_string(stored<Stock>(adjusted).cancel); }},
        {"adjustment from a stock take", std::nullopt, {bits({0})},
         [&] { return insertStock(*clerk, adjustment(pen, north, 1)); }, [&] { return count("Stock"); }},
    };

    // Because hold rewrites all four sets before each attempt, every case starts from exactly the
    // rights it names, whatever earlier cases left.
    for (const RightsCase &c : cases) {
        if (c.refused) {
            hold(*c.refused);
            const std::string before = c.state();
            EXPECT_EQ(c.attempt(), Refused) << c.what;
            EXPECT_EQ(c.state(), before) << c.what << ": nothing may change";
        }
        hold(c.accepted);
        const std::string before = c.state();
        EXPECT_TRUE(accepted(c.attempt())) << c.what;
        EXPECT_NE(c.state(), before) << c.what;
    }
}

// A clerk who may open the employee window manages only employees whose
// rights she holds herself and hands out none she lacks; ADMIN manages all.
TEST_F(Rights, EmployeesAreManagedOnlyWithinTheManagersOwnRights) {
    // Her rights are permission bits 0, 1, 2 and 7, insert bit 1, update bit 4 and remove bit 1.
    // The peer's rights lie within these; the senior adds permission bit 6, which she lacks.
    hold({bits({0, 1, 2, 7}), bits({1}), bits({4}), bits({1})});
    Employee peer;
    peer.id = "PEER";
    peer.name = "同事";
    peer.permission = bits({0, 2});
    peer.insertPermission = bits({1});
    const std::int32_t peerOid = server->addEmployee(peer, "PW");
    Employee senior = peer;
    senior.id = "SENIOR";
    senior.permission = bits({0, 2, 6});
    const std::int32_t seniorOid = server->addEmployee(senior, "PW");
    const std::int32_t adminOid = server->adminOid();

    auto asRead = [&](std::int32_t oid) {
        Employee record = stored<Employee>(oid);
        record.password = "";
        return record;
    };
    // Each attempt starts from the stored record as a reply would give it, with the password
    // cleared, and applies one change, so only that change differs from what is stored.
    auto changed = [&](std::int32_t oid, const std::function<void(Employee &)> &change) {
        Employee record = asRead(oid);
        change(record);
        return updateMaster(*clerk, "Employee", oid, record, packEmployee);
    };
    auto newEmployee = [&](const char *id, std::int32_t permission) {
        Employee record;
        record.id = id;
        record.name = "新人";
        record.permission = permission;
        return insertMaster(*clerk, "Employee", record, packEmployee);
    };
    // The state joins the four sets and the e-mail, so both a rights change and an e-mail change
    // show as a difference.
    auto rightsOf = [&](std::int32_t oid) {
        const Employee e = stored<Employee>(oid);
        return std::to_string(e.permission) + "/" + std::to_string(e.insertPermission) + "/" +
               std::to_string(e.updatePermission) + "/" + std::to_string(e.deletePermission) + " " + e.email;
    };

    // Cases run in order against shared records. The peer gets bit 7 before the last case removes
    // him, and the senior stays as stored because every attempt on him must be refused.
    const struct {
        const char *what;
        bool allowed;
        std::function<std::int32_t()> attempt;
        std::function<std::string()> state;
    } cases[] = {
        {"raise her own rights", false,
         [&] { return changed(clerkOid, [](Employee &e) { e.permission |= bits({6}); }); },
         [&] { return rightsOf(clerkOid); }},
        {"give a colleague a right she lacks", false,
         [&] { return changed(peerOid, [](Employee &e) { e.insertPermission |= bits({5}); }); },
         [&] { return rightsOf(peerOid); }},
        {"enter an employee with a right she lacks", false, [&] { return newEmployee("NEW1", bits({0, 6})); },
         [&] { return count("Employee"); }},
        {"change ADMIN's e-mail", false,
         [&] { return changed(adminOid, [](Employee &e) { e.email = "x@shop"; }); },
         [&] { return rightsOf(adminOid); }},
        {"remove ADMIN", false, [&] { return deleteRecord(*clerk, "Employee", adminOid); },
         [&] { return count("Employee"); }},
        {"change a senior while taking his extra right away", false,
         [&] { return changed(seniorOid, [](Employee &e) { e.permission = bits({0, 2}); }); },
         [&] { return rightsOf(seniorOid); }},
        {"remove a senior", false, [&] { return deleteRecord(*clerk, "Employee", seniorOid); },
         [&] { return count("Employee"); }},
        {"give a colleague a right she holds", true,
         [&] { return changed(peerOid, [](Employee &e) { e.permission |= bits({7}); }); },
         [&] { return rightsOf(peerOid); }},
        {"enter an employee within her rights", true, [&] { return newEmployee("NEW2", bits({0, 1})); },
         [&] { return count("Employee"); }},
        {"change her own e-mail", true,
         [&] { return changed(clerkOid, [](Employee &e) { e.email = "me@shop"; }); },
         [&] { return rightsOf(clerkOid); }},
        {"remove a colleague within her rights", true, [&] { return deleteRecord(*clerk, "Employee", peerOid); },
         [&] { return count("Employee"); }},
    };
    // There is no refused phase here; allowed chooses which of the two outcomes each attempt must
    // have.
    for (const auto &c : cases) {
        const std::string before = c.state();
        const std::int32_t status = c.attempt();
        if (c.allowed) {
            EXPECT_TRUE(accepted(status)) << c.what;
            EXPECT_NE(c.state(), before) << c.what;
        } else {
            EXPECT_EQ(status, Refused) << c.what;
            EXPECT_EQ(c.state(), before) << c.what << ": nothing may change";
        }
    }

    // ADMIN keeps every power: it raises the senior's rights and changes the clerk.
    Employee raised = asRead(seniorOid);
    // All eight low permission bits are set, including bit 6, which the clerk lacks and so could
    // not grant.
    raised.permission = 0xFF;
    EXPECT_EQ(updateMaster(*admin, "Employee", seniorOid, raised, packEmployee), Ok);
    Employee own = asRead(adminOid);
    own.email = "boss@shop";
    EXPECT_EQ(updateMaster(*admin, "Employee", adminOid, own, packEmployee), Ok);
    EXPECT_EQ(stored<Employee>(adminOid).permission, 0x1FFFF);
    EXPECT_EQ(deleteRecord(*admin, "Employee", clerkOid), Ok);
}

TEST_F(Rights, OnlyAdminChangesAdminWhoHoldsEveryRightWhateverItsWordsSay) {
    // A manager who holds every bit ADMIN was given still does not manage ADMIN.
    const std::int32_t everyBit = 0x1FFFF;
    // everyBit matches ADMIN's stored permission checked in the previous test, so in every set she
    // holds all that ADMIN holds. The refusals below therefore come from ADMIN's standing, not
    // from missing bits.
    hold({everyBit, everyBit, everyBit, everyBit});
    const std::int32_t adminOid = server->adminOid();
    const std::int32_t peerOid = server->addEmployee("PEER", "PW");
    auto asRead = [&](std::int32_t oid) {
        Employee record = stored<Employee>(oid);
        record.password = "";
        return record;
    };
    auto changed = [&](WWWconnection &session, std::int32_t oid, const std::function<void(Employee &)> &change) {
        Employee record = asRead(oid);
        change(record);
        return updateMaster(session, "Employee", oid, record, packEmployee);
    };
    auto adminState = [&] {
        const Employee e = stored<Employee>(adminOid);
        return e.id + " " + e.email + " " + std::to_string(e.permission) + "/" + std::to_string(e.deletePermission);
    };
    const std::string adminBefore = adminState();
    EXPECT_EQ(changed(*clerk, adminOid, [](Employee &e) { e.email = "x@shop"; }), Refused);
    EXPECT_EQ(changed(*clerk, adminOid, [](Employee &e) { e.permission = 1; }), Refused);
    // Removal goes through cancelDocument instead of deleteRecord, so the refusal text can be
    // checked as well as the status.
    const DocumentReply removal = cancelDocument(*clerk, "Employee", adminOid);
    EXPECT_EQ(removal.status, Refused);
    EXPECT_EQ(removal.text, "沒有權限.");
    EXPECT_EQ(adminState(), adminBefore);
    // The id ADMIN is no one else's to take.
    EXPECT_EQ(changed(*clerk, peerOid, [](Employee &e) { e.id = "ADMIN"; }), Refused);
    Employee impostor;
    impostor.id = "ADMIN";
    impostor.name = "冒名";
    EXPECT_EQ(insertMaster(*clerk, "Employee", impostor, packEmployee), Refused);
    // Her own colleagues she still manages, and a refused removal says why.
    EXPECT_EQ(changed(*clerk, peerOid, [](Employee &e) { e.email = "peer@shop"; }), Ok);
    // The peer gets bit 20, which lies outside everyBit, so the clerk no longer holds all of the
    // peer's rights and the removal is refused with the same text.
    setRights(peerOid, everyBit | (1 << 20), 0, 0, 0);
    EXPECT_EQ(cancelDocument(*clerk, "Employee", peerOid).text, "沒有權限.");

    // An earlier dialog cut ADMIN's words to what its check lists show: ADMIN
    // still grants every bit, to others and back to itself.
    setRights(adminOid, 255, 63, 31, 63);
    // 1 << 16 lies above the 255 now stored as ADMIN's permission, yet the grant succeeds.
    EXPECT_EQ(changed(*admin, clerkOid, [](Employee &e) { e.permission = 1 << 16; }), Ok);
    EXPECT_EQ(stored<Employee>(clerkOid).permission, 1 << 16);
    EXPECT_EQ(changed(*admin, peerOid, [](Employee &e) { e.email = "senior@shop"; }), Ok)
        << "a bit beyond every word ADMIN ever stored";
    // The chained assignment sets both permission and insert to everyBit. Update and delete stay
    // at 31 and 63 from the setRights call above.
    EXPECT_EQ(changed(*admin, adminOid, [&](Employee &e) { e.permission = e.insertPermission = everyBit; }), Ok);
    EXPECT_EQ(stored<Employee>(adminOid).permission, everyBit);
    // ADMIN keeps its id and is never removed, not even by itself.
    EXPECT_EQ(changed(*admin, adminOid, [](Employee &e) { e.id = "BOSS"; }), Refused);
    EXPECT_EQ(cancelDocument(*admin, "Employee", adminOid).text, "沒有權限.");

    // With no stored right at all ADMIN still logs in and keeps the books.
    setRights(adminOid, 0, 0, 0, 0);
    // The session is opened after the rights were zeroed, so every request on it runs under zero
    // stored rights.
    const std::unique_ptr<WWWconnection> again = server->login();
    ASSERT_NE(again, nullptr);
    Branch branch;
    branch.id = "W9";
    branch.name = "新倉";
    // A positive oid shows the insert was accepted despite zero stored rights.
    EXPECT_GT(insertBranch(*again, branch), 0);
    EXPECT_EQ(deleteRecord(*again, "Employee", peerOid), Ok);
}

// The clerk holds only permission bit 0, with every other set at 0. The insert is refused for lack
// of rights, while the update of oid 9999 is refused with a different text.
TEST_F(Rights, RefusedDocumentsSayWhy) {
    hold({bits({0})});
    const DocumentReply insert = insertPO(*clerk, purchase(north, {}));
    EXPECT_EQ(insert.status, Refused);
    EXPECT_EQ(insert.text, "沒有權限.");
    const DocumentReply change = updateSO(*clerk, 9999, sale(north, {}));
    EXPECT_EQ(change.status, Refused);
    EXPECT_EQ(change.text, "無法更改.");
}

}  // namespace
