#pragma once
// 供應商表格: one supplier. Its "供應商採購" button opens the report of the
// purchases from this supplier, through the report that the report windows
// register (supplier_report_hook.h); it is hidden in a new dialog and
// disabled while no report is registered.
#include "client/shell/partners/partner_form.h"

class TSupplierForm : public PartnerForm {
    Q_OBJECT
public:
    explicit TSupplierForm(QWidget *owner);

    std::int32_t supplierOid = 0;  // 0 in a new dialog
    QPushButton *supplierReport;

    void getRecord(Supplier &supplier) const;
    void showRecord(const Supplier &supplier);
    void supplierReportClick();

protected:
    bool fieldsAccepted() override;
};
