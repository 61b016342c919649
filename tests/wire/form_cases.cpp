/*
 * Builds one sample case per record form by pairing a filled record with the bytes its pack
 * function must write. Those bytes are assembled by hand from the little-endian appenders, with
 * texts written as raw Big5 followed by a NUL. Each case wraps the pack and unpack functions in
 * closures that the layout tests call on a connection. Fields that a form does not carry, such as
 * Product's oid and branch infos or a Stock's cost, are set in the sample but left out of the
 * expected bytes. Only sampleFont and allFormCases are visible outside this file.
 */
#include "form_cases.h"

#include "common/records/label_font.h"
#include "common/wire/record_forms.h"

namespace {

// "許A" in Big5: 許 is B3 5C, its trail byte a backslash.
const char *const big5Name = "\xB3\x5C" "A";

template <class Record>
FormCase formCase(std::string form, Record sample, void (*pack)(const Record &, WWWconnection &),
                  void (*unpack)(Record &, WWWconnection &), Bytes expected) {
    // The closures capture the sample and both function pointers by value, so a case stays usable
    // after this builder returns.
    return FormCase{
        std::move(form),
        std::move(expected),
        [=](WWWconnection &c) { pack(sample, c); },
        [=](WWWconnection &c) {
            // The record is default-constructed, so unpacking runs against a record with no stored
            // values.
            Record fresh;
            unpack(fresh, c);
            // Resetting outputUsed discards the sample packed earlier on the same connection.
            // packedBytes then returns only the repacked form.
            c.outputUsed = 0;
            pack(fresh, c);
        },
        [=](WWWconnection &c) {
            Record fresh;
            unpack(fresh, c);
        },
    };
}

// Appends each value's bytes and its NUL in the given order; an empty string contributes a lone
// NUL.
Bytes texts(std::initializer_list<const char *> values) {
    Bytes bytes;
    for (const char *value : values) appendText(bytes, value);
    return bytes;
}

// Takes the left side by value so that chained + expressions build one growing vector.
Bytes operator+(Bytes left, const Bytes &right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

template <class F>
Bytes build(F append) {
    Bytes bytes;
    append(bytes);
    return bytes;
}

// Expected layout: category, employee and lastUpdate as int32, then five texts, then purchaseCost
// as a float and averageCost as a double. After these come quantity as int32, printBarcode as int8
// 1, and version 127, the int8 maximum. The oid and branchInfos are set but do not appear in the
// bytes.
FormCase productCase() {
    Product p;
    p.category = 11;
    p.employee = 12;
    p.lastUpdate = 1700000000;
    p.barcode = "4710001";
    p.id = "P1";
    p.name = "許A";
    p.description1 = "d1";
    p.description2 = "";
    p.purchaseCost = 1.5f;
    p.averageCost = 2.25;
    p.quantity = -3;
    p.printBarcode = true;
    p.version = 127;
    p.oid = 99;
    p.branchInfos = {{1, 2, 3}};
    Bytes expected = build([](Bytes &b) {
        appendInt32(b, 11);
        appendInt32(b, 12);
        appendInt32(b, 1700000000);
    });
    expected = expected + texts({"4710001", "P1", big5Name, "d1", ""}) + build([](Bytes &b) {
        appendFloat(b, 1.5f);
        appendDouble(b, 2.25);
        appendInt32(b, -3);
        appendInt8(b, 1);
        appendInt8(b, 127);
    });
    return formCase("Product", p, packProduct, unpackProduct, expected);
}

FormCase branchInfoCase() {
    BranchInfo row{5, 7, 6};  // branch, quantity, bound
    // The row is built as branch 5, quantity 7, bound 6, but the expected bytes are 5, 6, 7. The
    // wire order is therefore branch, bound, quantity.
    return formCase("BranchInfo", row, packBranchInfo, unpackBranchInfo, build([](Bytes &b) {
                        appendInt32(b, 5);
                        appendInt32(b, 6);
                        appendInt32(b, 7);
                    }));
}

template <class Category>
FormCase categoryCase(std::string form, void (*pack)(const Category &, WWWconnection &),
                      void (*unpack)(Category &, WWWconnection &)) {
    Category category;
    category.id = "101";
    category.name = "許A";
    category.oid = 21;
    category.version = -128;
    return formCase(std::move(form), category, pack, unpack, texts({"101", big5Name}) + build([](Bytes &b) {
                        appendInt32(b, 21);
                        appendInt8(b, -128);
                    }));
}

FormCase branchCase() {
    Branch branch;
    branch.id = "B1";
    branch.name = "Main";
    branch.po = "P";
    branch.so = "S";
    branch.shift = "T";
    branch.poId = 12;
    branch.soId = 13;
    branch.shiftId = 14;
    branch.oid = 15;
    branch.version = 4;
    // Writes the five texts, then poId, soId, shiftId and oid as int32, then version as int8.
    return formCase("Branch", branch, packBranch, unpackBranch,
                    texts({"B1", "Main", "P", "S", "T"}) + build([](Bytes &b) {
                        for (std::int32_t value : {12, 13, 14, 15}) appendInt32(b, value);
                        appendInt8(b, 4);
                    }));
}

template <class Partner>
void fillContact(Partner &partner) {
    partner.email = "e@x";
    partner.remark = "rm";
    partner.telephone = "tel";
    partner.fax = "fax";
    partner.address1 = "a1";
    partner.address2 = "a2";
    partner.address3 = "a3";
    partner.address4 = "a4";
    partner.person = "who";
}

const Bytes contactTexts = texts({"e@x", "rm", "tel", "fax", "a1", "a2", "a3", "a4", "who"});

FormCase supplierCase() {
    Supplier supplier;
    supplier.lastUpdate = unsetDate;
    supplier.employee = 7;
    supplier.id = "S1";
    supplier.name = "Sup";
    fillContact(supplier);
    supplier.version = 5;
    supplier.oid = 40;
    // The unset lastUpdate is expected as int32 -1 ahead of employee. The supplier's oid of 40 is
    // not part of the form.
    return formCase("Supplier", supplier, packSupplier, unpackSupplier,
                    build([](Bytes &b) {
                        appendInt32(b, -1);
                        appendInt32(b, 7);
                    }) + texts({"S1", "Sup"}) +
                        contactTexts + build([](Bytes &b) { appendInt8(b, 5); }));
}

FormCase customerCase() {
    Customer customer;
    customer.id = "C1";
    customer.category = 22;
    customer.name = "Cus";
    customer.lastUpdate = 1000;
    customer.employee = 7;
    fillContact(customer);
    customer.version = 6;
    customer.oid = 41;
    // Unlike Supplier, Customer puts its id, category and name before lastUpdate and employee.
    return formCase("Customer", customer, packCustomer, unpackCustomer,
                    texts({"C1"}) + build([](Bytes &b) { appendInt32(b, 22); }) + texts({"Cus"}) +
                        build([](Bytes &b) {
                            appendInt32(b, 1000);
                            appendInt32(b, 7);
                        }) +
                        contactTexts + build([](Bytes &b) { appendInt8(b, 6); }));
}

// This record is shared by both Employee cases; its oid and messageDate are not carried by the
// form.
Employee sampleEmployee() {
    Employee employee;
    employee.id = "ADMIN";
    employee.name = "許A";
    employee.password = "SECRET";
    employee.remark = "rm";
    employee.email = "em";
    employee.telephone = "tel";
    employee.branch = 3;
    employee.permission = 0xFF;
    employee.insertPermission = 1;
    employee.updatePermission = 2;
    employee.deletePermission = 4;
    employee.hdsn = 0x1234;
    employee.version = 8;
    employee.oid = 50;
    employee.messageDate = 777;
    return employee;
}

// The password slot stays in the layout for both forms. The form without a password writes it as
// an empty text, a lone NUL, rather than dropping the field.
Bytes employeeBytes(const char *password) {
    return texts({"ADMIN", big5Name, password, "rm", "em", "tel"}) + build([](Bytes &b) {
               for (std::int32_t value : {3, 0xFF, 1, 2, 4, 0x1234}) appendInt32(b, value);
               appendInt8(b, 8);
           });
}

FormCase empMsgCase() {
    EmpMsg message;
    message.message = "hi\r\n許A";
    message.transDate = 1234;
    message.from = 2;
    message.to = 0;
    message.version = 1;
    message.oid = 60;
    // The CR LF stays raw inside the text, and the escape is split before "A" for the same
    // hex-digit reason as big5Name. After the text come transDate, from and to as int32, then
    // version; the oid is not in the form.
    return formCase("EmpMsg", message, packEmpMsg, unpackEmpMsg, texts({"hi\r\n\xB3\x5C" "A"}) + build([](Bytes &b) {
                        for (std::int32_t value : {1234, 2, 0}) appendInt32(b, value);
                        appendInt8(b, 1);
                    }));
}

FormCase poCase() {
    PO order;
    order.remark = "DN1";
    order.remark2 = "r2";
    order.id = 12;
    order.transDate = 100;
    order.payDate = 0;
    order.supplier = 3;
    order.employee = 4;
    order.branch = 5;
    order.cancel = false;
    order.oid = 70;
    order.pItems = {{1.0f, 2, 3}};
    // The header form covers texts and scalars only. The purchase items and the oid are set in the
    // sample but not written.
    return formCase("PO header", order, packPOHeader, unpackPOHeader, texts({"DN1", "r2"}) + build([](Bytes &b) {
                        for (std::int32_t value : {12, 100, 0, 3, 4, 5}) appendInt32(b, value);
                        appendInt8(b, 0);
                    }));
}

FormCase soCase() {
    SO order;
    order.remark = "r";
    order.id = 7;
    order.transDate = 200;
    order.customer = 0;
    order.employee = 4;
    order.branch = 5;
    order.cancel = true;
    order.oid = 71;
    // A customer of 0 is still written as an int32, and cancel true is written as int8 1.
    return formCase("SO header", order, packSOHeader, unpackSOHeader, texts({"r"}) + build([](Bytes &b) {
                        for (std::int32_t value : {7, 200, 0, 4, 5}) appendInt32(b, value);
                        appendInt8(b, 1);
                    }));
}

FormCase shiftCase() {
    Shift transfer;
    transfer.id = 8;
    transfer.transDate = 300;
    transfer.employee = 4;
    transfer.from = 5;
    transfer.to = 6;
    transfer.cancel = false;
    transfer.oid = 72;
    // A shift header has no texts: id, transDate, employee, from and to as int32, then cancel as
    // int8.
    return formCase("Shift header", transfer, packShiftHeader, unpackShiftHeader, build([](Bytes &b) {
                        for (std::int32_t value : {8, 300, 4, 5, 6}) appendInt32(b, value);
                        appendInt8(b, 0);
                    }));
}

FormCase stockCase() {
    Stock adjustment;
    adjustment.transDate = 400;
    adjustment.employee = 4;
    adjustment.branch = 5;
    adjustment.product = 9;
    adjustment.quantity = -2;
    adjustment.cancel = true;
    adjustment.cost = 3.5;
    adjustment.oid = 73;
    // A quantity of -2 is written as two's complement int32. The cost of 3.5 and the oid are not
    // in the form.
    return formCase("Stock", adjustment, packStock, unpackStock, build([](Bytes &b) {
                        for (std::int32_t value : {400, 4, 5, 9, -2}) appendInt32(b, value);
                        appendInt8(b, 1);
                    }));
}

FormCase pItemCase() {
    PItem line{2.5f, 10, 9};  // price, quantity, product
    // Built as price, quantity, product, but sent as product int32, price float, quantity int32.
    return formCase("PItem", line, packPItem, unpackPItem, build([](Bytes &b) {
                        appendInt32(b, 9);
                        appendFloat(b, 2.5f);
                        appendInt32(b, 10);
                    }));
}

FormCase sItemCase() {
    SItem line{3, 9, 4.5};  // quantity, product, cost
    // The cost of 4.5 is not sent; only product and then quantity appear.
    return formCase("SItem", line, packSItem, unpackSItem, build([](Bytes &b) {
                        appendInt32(b, 9);
                        appendInt32(b, 3);
                    }));
}

FormCase shItemCase() {
    ShItem line{4, 9};  // quantity, product
    return formCase("ShItem", line, packShItem, unpackShItem, build([](Bytes &b) {
                        appendInt32(b, 9);
                        appendInt32(b, 4);
                    }));
}

FormCase summaryCase() {
    // Fields are positional: the two texts, then int32 5, float 0.5 and int32 33.
    ProductSummary summary{"P1", "許A", 5, 0.5f, 33};
    return formCase("ProductSummary", summary, packProductSummary, unpackProductSummary,
                    texts({"P1", big5Name}) + build([](Bytes &b) {
                        appendInt32(b, 5);
                        appendFloat(b, 0.5f);
                        appendInt32(b, 33);
                    }));
}

FormCase barcodeSetupCase() {
    BarcodeSetup setup;
    setup.barcode = "ZELBO-";
    setup.barcodeColor = 0x000001;
    setup.barcodeFont = sampleFont();
    setup.height = 10;
    setup.code = 2;
    setup.display = true;
    setup.horizontal = 5;
    setup.vertical = 12;
    setup.string1H = 5.5;
    setup.string1V = 0.5;
    setup.string1Color = 0x000002;
    setup.string2H = 6.5;
    setup.string2V = 4.5;
    setup.string2Color = 0x000003;
    setup.string3H = 7.5;
    setup.string3V = 8.5;
    setup.string3Color = 0x000004;
    setup.pageSize = 8;
    setup.pageHeight = 297;
    setup.pageWidth = 210;
    setup.pageNo = 2;
    setup.top = 15.15;
    setup.left = 10;
    setup.right = 11;
    setup.bottom = 15.25;
    setup.cellHeight = 26.70;
    setup.cellWidth = 63.33;
    setup.col = 3;
    setup.row = 10;
    setup.printBarcode = true;
    setup.printString = false;
    setup.version = 9;
    setup.oid = 80;
    // The barcode colour 1 comes after the text, followed by the font as an int32 count of 60 and
    // its 60 bytes. Then come height as int16, code and display as int8, and horizontal and
    // vertical as doubles.
    Bytes expected = texts({"ZELBO-"});
    appendInt32(expected, 1);
    appendInt32(expected, 60);
    for (std::int8_t byte : sampleFont()) appendInt8(expected, byte);
    appendInt16(expected, 10);
    appendInt8(expected, 2);
    appendInt8(expected, 1);
    appendDouble(expected, 5);
    appendDouble(expected, 12);
    // Each text line: position, colour, and an empty font (count 0, no bytes).
    const double lines[3][2] = {{5.5, 0.5}, {6.5, 4.5}, {7.5, 8.5}};
    for (int line = 0; line < 3; ++line) {
        appendDouble(expected, lines[line][0]);
        appendDouble(expected, lines[line][1]);
        // Adding 2 gives colours 2, 3 and 4, matching string1Color to string3Color.
        appendInt32(expected, line + 2);
        appendInt32(expected, 0);
    }
    // Then come pageSize as int8, height and width as doubles, and pageNo as int16. Six doubles
    // for the margins and cell size follow, then col and row as int16, the two print flags and the
    // version as int8. The oid of 80 is not written.
    appendInt8(expected, 8);
    appendDouble(expected, 297);
    appendDouble(expected, 210);
    appendInt16(expected, 2);
    for (double value : {15.15, 10.0, 11.0, 15.25, 26.70, 63.33}) appendDouble(expected, value);
    appendInt16(expected, 3);
    appendInt16(expected, 10);
    appendInt8(expected, 1);
    appendInt8(expected, 0);
    appendInt8(expected, 9);
    return formCase("BarcodeSetup", setup, packBarcodeSetup, unpackBarcodeSetup, expected);
}

}  // namespace

// The font is produced by encodeLabelFont from a face of "Arial" and a height of -11, so its bytes
// follow that encoder's layout.
std::vector<std::int8_t> sampleFont() {
    LabelFont font;
    font.faceName = "Arial";
    font.height = -11;
    return encodeLabelFont(font);
}

// Builds new cases on each call. Employee appears twice so that both of its pack functions are
// checked against the same unpacker.
std::vector<FormCase> allFormCases() {
    return {
        productCase(),
        branchInfoCase(),
        categoryCase<ProductCategory>("ProductCategory", packProductCategory, unpackProductCategory),
        categoryCase<CustomerCategory>("CustomerCategory", packCustomerCategory, unpackCustomerCategory),
        branchCase(),
        supplierCase(),
        customerCase(),
        formCase("Employee", sampleEmployee(), packEmployee, unpackEmployee, employeeBytes("SECRET")),
        formCase("Employee without password", sampleEmployee(), packEmployeeWithoutPassword, unpackEmployee,
                 employeeBytes("")),
        empMsgCase(),
        poCase(),
        soCase(),
        shiftCase(),
        stockCase(),
        pItemCase(),
        sItemCase(),
        shItemCase(),
        summaryCase(),
        barcodeSetupCase(),
    };
}
