#pragma once
// 客戶表格: one customer, with its category chosen from the list's
// customer categories (the list maps the combo's index to an oid).
#include "client/shell/partners/partner_form.h"

class QComboBox;

class TCustomerForm : public PartnerForm {
    Q_OBJECT
public:
    explicit TCustomerForm(QWidget *owner);

    QComboBox *category;

    // `category` holds the combo's item index, or -1 when none is chosen.
    void getRecord(Customer &customer) const;
    void showRecord(const Customer &customer);

protected:
    bool fieldsAccepted() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
