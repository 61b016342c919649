/*
 * Puts a category combo as the first row of the shared partner form and fills a Customer from it.
 * Enter in the combo moves focus on. Acceptance checks the remark length, then that a category is
 * chosen, then trims code and name.
 */
#include "client/shell/partners/customer_form.h"

#include "common/widgets/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

TCustomerForm::TCustomerForm(QWidget *owner)
    : PartnerForm(owner, "客戶表格", {"客戶名稱:", "客戶電郵:", "客戶備註:", "客戶編號:"}, "client_help/customer.htm") {
    category = new QComboBox(this);
    category->setObjectName("category");
    category->installEventFilter(this);
    fields->insertRow(0, "客戶類別:", category);
    category->setFocus();
}

// categoryKeyPress: Enter in the category moves on to the next field.
bool TCustomerForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == category && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return PartnerForm::eventFilter(watched, event);
}

bool TCustomerForm::fieldsAccepted() {
    if (!remarkFits("客戶資料太長.")) return false;
    // Index -1 means no item is selected, as with an empty combo, so the save is refused and focus
    // goes back to the combo.
    if (category->currentIndex() < 0) {
        messageBox("請選擇類別.", this);
        category->setFocus();
        return false;
    }
    trimCodeAndName();
    return true;
}

void TCustomerForm::getRecord(Customer &customer) const {
    getPartner(customer);
    // What is stored is the combo's item position, so a change in the order of its items changes
    // the value saved.
    customer.category = category->currentIndex();
}

void TCustomerForm::showRecord(const Customer &customer) { showPartner(customer); }
