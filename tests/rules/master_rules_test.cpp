/*
 * Checks the accept-or-refuse answers that checkInsert, checkUpdate and checkDelete give for
 * master records. Fixture stores one record for each kind of reference a rule looks at. RuleCase
 * pairs a description with one check and the expected answer. updating and deleting build those
 * checks from a pointer to a Fixture member. All cases run in list order against the same database
 * and the same Fixture.
 */
#include "temp_database.h"

#include "common/records/record_access.h"
#include "server/rules/master_rules.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Works on its own copy and returns it after insertRecord, so whatever insertRecord writes into
// the record, such as the oid the Fixture reads, comes back to the caller.
template <class T>
T stored(zelboDatabase &db, T record) {
    insertRecord(db, record);
    return record;
}

template <class T>
T named(std::string name) {
    T record;
    record.name = std::move(name);
    return record;
}

// Only category and barcode are set, the two fields the product cases vary.
Product product(std::int32_t category, std::string barcode) {
    Product p;
    p.category = category;
    p.barcode = std::move(barcode);
    return p;
}

// The default name gives every Fixture employee the name "staff", so only their ids differ.
Employee employee(std::string id, std::string name = "staff") {
    Employee e;
    e.id = std::move(id);
    e.name = std::move(name);
    return e;
}

// Master data with one record for each kind of reference a rule looks at.
struct Fixture {
    explicit Fixture(zelboDatabase &db) {
        drinks = stored(db, named<ProductCategory>("Drinks"));
        unusedCategory = stored(db, named<ProductCategory>("Unused"));
        vip = stored(db, named<CustomerCategory>("VIP"));
        unusedCustomerCategory = stored(db, named<CustomerCategory>("Walk-in"));
        main = stored(db, named<Branch>("Main"));
        spare = stored(db, named<Branch>("Spare"));

        // Six employees, each tied to at most one kind of record below: the product, the purchase,
        // the transfer, the sale, a stock adjustment, or nothing in the case of idle.
        byProduct = stored(db, employee("E1"));
        byPO = stored(db, employee("E2"));
        byShift = stored(db, employee("E3"));
        bySO = stored(db, employee("E4"));
        byStockOnly = stored(db, employee("E5"));
        idle = stored(db, employee("E6"));

        // Barcode "111" and a row at main: the duplicate-barcode cases collide with this barcode,
        // and the row is what keeps main from being deleted.
        Product withRows = product(drinks.oid, "111");
        withRows.employee = byProduct.oid;
        withRows.branchInfos = {{main.oid, 5, 1}};
        inPurchase = stored(db, withRows);
        // An empty barcode that no record refers to; this is the product that may be deleted, and
        // the first of the empty barcodes that are allowed to repeat.
        emptyBarcode = stored(db, product(drinks.oid, ""));
        inSale = stored(db, product(drinks.oid, "222"));
        inTransfer = stored(db, product(drinks.oid, "333"));
        inAdjustment = stored(db, product(drinks.oid, "444"));

        usedSupplier = stored(db, named<Supplier>("Sup"));
        // Shares its name with usedSupplier, because supplier names may repeat.
        idleSupplier = stored(db, named<Supplier>("Sup"));
        Customer customer = named<Customer>("Cus");
        customer.category = vip.oid;
        usedCustomer = stored(db, customer);
        // stored takes the record by value, so passing the same customer value again gives a
        // second, separate record in the same category.
        idleCustomer = stored(db, customer);

        PO purchase;
        purchase.supplier = usedSupplier.oid;
        purchase.employee = byPO.oid;
        purchase.branch = main.oid;
        purchase.pItems = {{1.5f, 2, inPurchase.oid}};
        // The purchase, sale and transfer tie the supplier, customer, employees and products to
        // documents, which are the references the delete rules look for.
        stored(db, purchase);
        SO sale;
        sale.customer = usedCustomer.oid;
        sale.employee = bySO.oid;
        sale.items = {{1, inSale.oid, 0}};
        stored(db, sale);
        Shift transfer;
        transfer.employee = byShift.oid;
        transfer.items = {{1, inTransfer.oid}};
        stored(db, transfer);
        Stock adjustment;
        adjustment.product = inAdjustment.oid;
        adjustment.employee = byStockOnly.oid;
        // An adjustment names an employee too, but the cases expect it not to block deleting
        // byStockOnly.
        stored(db, adjustment);
    }

    ProductCategory drinks, unusedCategory;
    CustomerCategory vip, unusedCustomerCategory;
    Branch main, spare;
    Employee byProduct, byPO, byShift, bySO, byStockOnly, idle;
    Product inPurchase, emptyBarcode, inSale, inTransfer, inAdjustment;
    Supplier usedSupplier, idleSupplier;
    Customer usedCustomer, idleCustomer;
};

// One case: a description for SCOPED_TRACE, the check to run, and whether that check should
// accept.
struct RuleCase {
    const char *what;
    std::function<bool(zelboDatabase &, Fixture &)> rule;
    bool accepted;
};

// Copies the stored record through the member pointer and changes only the copy, so f stays as
// stored and later cases start from the same values. An empty change checks a record against its
// own unique value.
template <class T, class Change>
std::function<bool(zelboDatabase &, Fixture &)> updating(T Fixture::*record, Change change) {
    return [=](zelboDatabase &db, Fixture &f) {
        T changed = f.*record;
        change(changed, f);
        return checkUpdate(db, changed);
    };
}

template <class T>
std::function<bool(zelboDatabase &, Fixture &)> deleting(T Fixture::*record) {
    // Passes the stored record itself; the check's answer is all the case compares.
    return [=](zelboDatabase &db, Fixture &f) { return checkDelete(db, f.*record); };
}

class MasterRules : public TempDatabaseTest {};

}  // namespace

TEST_F(MasterRules, AcceptOrRefuseEachChange) {
    Fixture f(db);
    // Each insert case builds a fresh record inside its lambda. The cases expect f.drinks.oid +
    // 1000 and f.vip.oid + 1000 to name no stored category.
    const std::vector<RuleCase> cases = {
        // Products.
        {"product insert, new barcode",
         [](auto &db, auto &f) { auto p = product(f.drinks.oid, "999"); return checkInsert(db, p); }, true},
        {"product insert, barcode of another product",
         [](auto &db, auto &f) { auto p = product(f.drinks.oid, "111"); return checkInsert(db, p); }, false},
        {"product insert, a second empty barcode",
         [](auto &db, auto &f) { auto p = product(f.drinks.oid, ""); return checkInsert(db, p); }, true},
        {"product insert, no category", [](auto &db, auto &) { auto p = product(0, "999"); return checkInsert(db, p); },
         false},
        {"product insert, category that does not exist",
         [](auto &db, auto &f) { auto p = product(f.drinks.oid + 1000, "999"); return checkInsert(db, p); }, false},
        {"product insert claiming the identity of the barcode's owner",
         [](auto &db, auto &f) {
             // Even with the oid of the barcode's owner, the insert is refused: the rule does not
             // treat a matching oid as the record checking itself.
             auto p = product(f.drinks.oid, "111");
             p.oid = f.inPurchase.oid;
             return checkInsert(db, p);
         },
         false},
        {"product update, own barcode", updating(&Fixture::inPurchase, [](Product &, Fixture &) {}), true},
        {"product update, barcode of another product",
         updating(&Fixture::inSale, [](Product &p, Fixture &) { p.barcode = "111"; }), false},
        {"product update, empty barcode like another product",
         updating(&Fixture::inSale, [](Product &p, Fixture &) { p.barcode = ""; }), true},
        {"product update, no category", updating(&Fixture::inSale, [](Product &p, Fixture &) { p.category = 0; }),
         false},
        {"product delete, in a purchase line", deleting(&Fixture::inPurchase), false},
        {"product delete, in a sales line", deleting(&Fixture::inSale), false},
        {"product delete, in a transfer line", deleting(&Fixture::inTransfer), false},
        {"product delete, in a stock adjustment", deleting(&Fixture::inAdjustment), false},
        {"product delete, unused", deleting(&Fixture::emptyBarcode), true},

        // Categories and branches: unique names.
        {"category insert, existing name",
         [](auto &db, auto &) { auto c = named<ProductCategory>("Drinks"); return checkInsert(db, c); }, false},
        {"category insert, new name",
         [](auto &db, auto &) { auto c = named<ProductCategory>("Snacks"); return checkInsert(db, c); }, true},
        {"category insert, quotes are only text",
         [](auto &db, auto &) { auto c = named<ProductCategory>("x' OR '1'='1"); return checkInsert(db, c); }, true},
        {"category insert claiming the identity of the name's owner",
         [](auto &db, auto &f) {
             // The same holds for a category: reusing the oid of the name's owner does not make
             // the insert count as that record.
             auto c = named<ProductCategory>("Drinks");
             c.oid = f.drinks.oid;
             return checkInsert(db, c);
         },
         false},
        {"category update, own name", updating(&Fixture::drinks, [](ProductCategory &, Fixture &) {}), true},
        {"category update, name of another",
         updating(&Fixture::unusedCategory, [](ProductCategory &c, Fixture &) { c.name = "Drinks"; }), false},
        {"category delete, used by a product", deleting(&Fixture::drinks), false},
        {"category delete, unused", deleting(&Fixture::unusedCategory), true},
        {"customer category insert, existing name",
         [](auto &db, auto &) { auto c = named<CustomerCategory>("VIP"); return checkInsert(db, c); }, false},
        {"customer category insert, name of a product category",
         [](auto &db, auto &) { auto c = named<CustomerCategory>("Drinks"); return checkInsert(db, c); }, true},
        {"customer category update, name of another",
         updating(&Fixture::unusedCustomerCategory, [](CustomerCategory &c, Fixture &) { c.name = "VIP"; }), false},
        {"customer category delete, used by a customer", deleting(&Fixture::vip), false},
        {"customer category delete, unused", deleting(&Fixture::unusedCustomerCategory), true},
        {"branch insert, existing name",
         [](auto &db, auto &) { auto b = named<Branch>("Main"); return checkInsert(db, b); }, false},
        {"branch update, own name", updating(&Fixture::main, [](Branch &, Fixture &) {}), true},
        {"branch update, name of another", updating(&Fixture::spare, [](Branch &b, Fixture &) { b.name = "Main"; }),
         false},
        {"branch delete, a product has a row for it", deleting(&Fixture::main), false},
        {"branch delete, no product row", deleting(&Fixture::spare), true},

        // Suppliers and customers.
        {"supplier insert, repeated name",
         [](auto &db, auto &) { auto s = named<Supplier>("Sup"); return checkInsert(db, s); }, true},
        {"supplier delete, named by a purchase order", deleting(&Fixture::usedSupplier), false},
        {"supplier delete, unused", deleting(&Fixture::idleSupplier), true},
        {"customer insert, no category",
         [](auto &db, auto &) { auto c = named<Customer>("New"); return checkInsert(db, c); }, false},
        {"customer insert, existing category",
         [](auto &db, auto &f) {
             // A customer needs a stored category; vip is stored, so this insert is accepted.
             auto c = named<Customer>("Cus");
             c.category = f.vip.oid;
             return checkInsert(db, c);
         },
         true},
        {"customer update, category removed",
         updating(&Fixture::idleCustomer, [](Customer &c, Fixture &f) { c.category = f.vip.oid + 1000; }), false},
        {"customer delete, named by a sales order", deleting(&Fixture::usedCustomer), false},
        {"customer delete, unused", deleting(&Fixture::idleCustomer), true},

        // Employees: unique login ids, names may repeat.
        {"employee insert, existing id", [](auto &db, auto &) { auto e = employee("E1"); return checkInsert(db, e); },
         false},
        {"employee insert, new id and a repeated name",
         [](auto &db, auto &) { auto e = employee("E9"); return checkInsert(db, e); }, true},
        {"employee update, own id", updating(&Fixture::idle, [](Employee &, Fixture &) {}), true},
        {"employee update, id of another", updating(&Fixture::idle, [](Employee &e, Fixture &) { e.id = "E1"; }),
         false},
        {"employee delete, saved a product", deleting(&Fixture::byProduct), false},
        {"employee delete, entered a purchase order", deleting(&Fixture::byPO), false},
        {"employee delete, entered a transfer", deleting(&Fixture::byShift), false},
        {"employee delete, entered a sales order", deleting(&Fixture::bySO), false},
        {"employee delete, only stock adjustments", deleting(&Fixture::byStockOnly), true},
        {"employee delete, unused", deleting(&Fixture::idle), true},
    };
    // SCOPED_TRACE adds the description to any failure from this case.
    for (const RuleCase &rule : cases) {
        SCOPED_TRACE(rule.what);
        EXPECT_EQ(rule.rule(db, f), rule.accepted);
    }
}

// A refused insert gets no code: unlike the accepted inserts of the numbering tests, its id stays
// empty.
TEST_F(MasterRules, ARefusedInsertKeepsItsEmptyCode) {
    Fixture f(db);
    // Barcode "111" already belongs to inPurchase, so checkInsert refuses this product.
    Product duplicate = product(f.drinks.oid, "111");
    ASSERT_FALSE(checkInsert(db, duplicate));
    EXPECT_EQ(duplicate.id, "");
}
