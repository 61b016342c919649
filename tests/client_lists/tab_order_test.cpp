// Every record dialog tabs through its controls in their order on screen,
// whatever order it made them in.
#include "client/shell/branches/branch_form.h"
#include "client/shell/categories/category_form.h"
#include "client/shell/employees/employee_form.h"
#include "client/shell/partners/customer_form.h"
#include "client/shell/partners/supplier_form.h"
#include "client/shell/products/product_form.h"
#include "tests/support/tab_chain.h"
#include "tests/support/test_application.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// For each dialog the Tab chain must match the order on screen, a named pair of fields must be
// neighbours, and the chain must end at cancelButton.
TEST(RecordDialogs, TabFollowsTheFieldsOnScreen) {
    // A Qt application object must exist before any widget is created.
    testApplication();
    struct Case {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> make;
        QString after;   // a field
        QString next;    // the field Tab must lead to from it
    };
    const Case cases[] = {
        {"supplier", [] { return std::make_unique<TSupplierForm>(nullptr); }, "name", "address1"},
        {"customer", [] { return std::make_unique<TCustomerForm>(nullptr); }, "name", "address1"},
        {"product", [] { return std::make_unique<TProductForm>(nullptr); }, "purchaseCost", "id"},
        {"employee", [] { return std::make_unique<TEmployeeForm>(nullptr); }, "email", "permission"},
        {"branch", [] { return std::make_unique<TBranchForm>(nullptr); }, "shiftId", "id"},
        {"product category", [] { return std::make_unique<TProductCategoryForm>(nullptr); }, "name", "id"},
        {"customer category", [] { return std::make_unique<TCustomerCategoryForm>(nullptr); }, "name", "id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        const QStringList chain = tabChain(*dialog);
        EXPECT_EQ(chain, screenOrder(*dialog)) << chain.join(" ").toStdString();
        // indexOf gives -1 for a missing field, so the ASSERT ends the case before value(at + 1)
        // is read. value returns an empty string past the end, so a field in last place fails the
        // next check rather than crashing.
        const qsizetype at = chain.indexOf(c.after);
        ASSERT_GE(at, 0);
        EXPECT_EQ(chain.value(at + 1), c.next);
        EXPECT_EQ(chain.back(), "cancelButton") << "the buttons come last";
    }
}

}  // namespace
