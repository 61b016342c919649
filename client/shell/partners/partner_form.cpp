/*
 * Builds the dialog that customers and suppliers share, checks the length of its remark, and
 * copies records of either kind between its fields and a Customer or Supplier. The constructor
 * lays the edits out in a fixed order through addEdit and adds a print button to the dialog's
 * button row. The derived dialogs call remarkFits and then trimCodeAndName when accepting, and
 * call getPartner and showPartner from their getRecord and showRecord. The version read by
 * showPartner is kept and written back by getPartner, so an update carries the version it was
 * shown with.
 */
#include "client/shell/partners/partner_form.h"

#include "client/shell/listlogic/field_checks.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"

#include <QAction>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bytes on the wire; a remark of this many or more is refused.
constexpr std::size_t remarkLimit = 65536;

QString qt(const std::string &text) { return QString::fromStdString(text); }
// toStdString yields UTF-8 bytes, the form every record field is copied in.
std::string text(const QLineEdit *edit) { return edit->text().toStdString(); }

}  // namespace

PartnerForm::PartnerForm(QWidget *owner, const QString &caption, const Labels &labels, std::string helpPage)
    : RecordDialog(owner, caption, std::move(helpPage)) {
    name = addEdit("name", labels.name);
    address1 = addEdit("address1", "地址:");
    address2 = addEdit("address2", "");
    address3 = addEdit("address3", "");
    // When the fourth line is not shown, a hidden edit still holds it, so getPartner and
    // showPartner treat both dialog kinds alike.
    if (labels.fourthAddressLine) {
        address4 = addEdit("address4", "");
    } else {
        // Carried through the dialog, never shown.
        address4 = new QLineEdit(this);
        address4->setObjectName("address4");
        address4->hide();
    }
    person = addEdit("person", "聯絡人:");
    telephone = addEdit("telephone", "聯絡電話:");
    fax = addEdit("fax", "傳真:");
    email = addEdit("email", labels.email);
    remark = new QPlainTextEdit(this);
    remark->setObjectName("remark");
    remark->setFixedHeight(90);
    remark->setTabChangesFocus(true);
    fields->addRow(labels.remark, remark);
    id = addEdit("id", labels.id, true);
    // The date only reports the last change: it is read-only, has no step buttons, and is set by
    // showPartner.
    lastUpdate = new QDateEdit(QDate::currentDate(), this);
    lastUpdate->setObjectName("lastUpdate");
    lastUpdate->setReadOnly(true);
    lastUpdate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    fields->addRow("最近更改日期:", lastUpdate);
    employee = addEdit("employee", "最近更改員工:");
    employee->setReadOnly(true);
    employee->setFocusPolicy(Qt::NoFocus);
    lastUpdate->setFocusPolicy(Qt::NoFocus);

    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    connect(printAction, &QAction::triggered, this, &PartnerForm::printButtonClick);
    printButton = makeActionButton(this, "printButton", printAction);
    printButton->setAutoDefault(false);
    printButton->setMinimumSize(110, 36);
    // The button goes in at position 1 of the button row; the supplier dialog later inserts its
    // report button at position 0, ahead of it.
    buttons->insertWidget(1, printButton);
    name->setFocus();
}

void PartnerForm::printButtonClick() {
    TPrintPreviewForm preview(this);
    // Lays this dialog out in the preview at offset 50, 50, then shows the preview modally.
    preview.printForm(this, 50, 50);
    preview.exec();
}

bool PartnerForm::remarkFits(const QString &tooLong) {
    // The length is measured in the remark's Big5 form, the size it takes on the wire: 65535 bytes
    // pass and 65536 are refused.
    const std::optional<std::size_t> length = big5Length(remark->toPlainText().toStdString());
    // A remark without a Big5 form is named by the request when it is sent.
    if (!length || *length < remarkLimit) return true;
    messageBox(tooLong, this);
    remark->setFocus();
    return false;
}

void PartnerForm::trimCodeAndName() {
    id->setText(id->text().trimmed());
    name->setText(name->text().trimmed());
}

template <class Partner>
void PartnerForm::getPartner(Partner &partner) const {
    partner.id = text(id);
    partner.name = text(name);
    partner.email = text(email);
    partner.remark = remark->toPlainText().toStdString();
    partner.telephone = text(telephone);
    partner.fax = text(fax);
    partner.address1 = text(address1);
    partner.address2 = text(address2);
    partner.address3 = text(address3);
    partner.address4 = text(address4);
    partner.person = text(person);
    // Only the date on screen is kept, at local midnight. The list forms overwrite it with the
    // current time before sending.
    partner.lastUpdate = dbDateTime(QDateTime(lastUpdate->date(), QTime(0, 0)).toSecsSinceEpoch());
    partner.employee = clientState().currentEmployee.oid;
    // Sends back the version that showPartner stored, so an update carries the version the record
    // was read at.
    partner.version = version;
}

template <class Partner>
void PartnerForm::showPartner(const Partner &partner) {
    id->setText(qt(partner.id));
    name->setText(qt(partner.name));
    email->setText(qt(partner.email));
    remark->setPlainText(qt(partner.remark));
    telephone->setText(qt(partner.telephone));
    fax->setText(qt(partner.fax));
    address1->setText(qt(partner.address1));
    address2->setText(qt(partner.address2));
    address3->setText(qt(partner.address3));
    address4->setText(qt(partner.address4));
    person->setText(qt(partner.person));
    // A negative lastUpdate leaves the date as it was, which in a new dialog is today.
    if (partner.lastUpdate >= 0) lastUpdate->setDate(QDateTime::fromSecsSinceEpoch(partner.lastUpdate).date());
    version = partner.version;
    // The employee's name is asked of the server; with no connection, the field keeps its text.
    if (connection) employee->setText(qt(employeeName(*connection, partner.employee)));
}

// The templates are defined only in this file, so these four instantiations are the only ones that
// link: Customer and Supplier.
template void PartnerForm::getPartner(Customer &) const;
template void PartnerForm::getPartner(Supplier &) const;
template void PartnerForm::showPartner(const Customer &);
template void PartnerForm::showPartner(const Supplier &);
