/*
 * Builds the supplier dialog on the shared partner dialog, with all four address lines shown. It
 * adds a button that opens the purchases report for the supplier on display. showRecord keeps that
 * supplier's oid for the button, while getRecord and fieldsAccepted go straight to the shared
 * dialog's helpers.
 */
#include "client/shell/partners/supplier_form.h"

#include "client/shell/partners/supplier_report_hook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSupplierForm::TSupplierForm(QWidget *owner)
    : PartnerForm(owner, "供應商表格", {"名稱:", "電郵:", "備註:", "編號:", true}, "client_help/supplier.htm") {
    auto *title = new QLabel("供應商表格資料:", this);
    title->setObjectName("title");
    body->insertWidget(0, title);

    supplierReport = new QPushButton("供應商採購", this);
    supplierReport->setObjectName("supplierReport");
    supplierReport->setToolTip("供應商採購報表");
    supplierReport->setAutoDefault(false);
    supplierReport->setMinimumSize(110, 36);
    // Whether an opener is registered is checked once, when the dialog is built.
    supplierReport->setEnabled(supplierReportRegistered());
    buttons->insertWidget(0, supplierReport);
    connect(supplierReport, &QPushButton::clicked, this, &TSupplierForm::supplierReportClick);
}

bool TSupplierForm::fieldsAccepted() {
    if (!remarkFits("供應商資料太長.")) return false;
    trimCodeAndName();
    return true;
}

void TSupplierForm::getRecord(Supplier &supplier) const { getPartner(supplier); }

void TSupplierForm::showRecord(const Supplier &supplier) {
    supplierOid = supplier.oid;
    showPartner(supplier);
}

void TSupplierForm::supplierReportClick() {
    // Nothing happens without a connection, or with oid 0, which a new supplier's dialog keeps.
    if (connection && supplierOid > 0) openSupplierReport(this, *connection, supplierOid, name->text().toStdString());
}
