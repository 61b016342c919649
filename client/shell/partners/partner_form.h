#pragma once
// What the customer and supplier dialogs share: the name, four address
// lines, contact person, telephone, fax, e-mail, remark and code, with the
// read-only date and employee of the last change, and the print key F10.
// The supplier dialog shows all four address lines; the customer dialog
// shows three and carries the fourth through unseen.
// The remark may take at most 65535 bytes as it travels (Big5).
#include "client/shell/lists/record_dialog.h"
#include "common/records/master_records.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class PartnerForm : public RecordDialog {
    Q_OBJECT
public:
    QLineEdit *name;
    QLineEdit *address1;
    QLineEdit *address2;
    QLineEdit *address3;
    QLineEdit *address4;
    QLineEdit *person;
    QLineEdit *telephone;
    QLineEdit *fax;
    QLineEdit *email;
    QPlainTextEdit *remark;
    QLineEdit *id;
    QDateEdit *lastUpdate;
    QLineEdit *employee;
    QAction *printAction;
    QPushButton *printButton;

    // The dialog laid out in a print preview.
    void printButtonClick();

protected:
    struct Labels {
        QString name, email, remark, id;
        bool fourthAddressLine = false;  // shown (and printed) when true
    };
    PartnerForm(QWidget *owner, const QString &caption, const Labels &labels, std::string helpPage);

    // The remark within its limit, else `tooLong` and the focus on it; then
    // `id` and `name` are trimmed in place.
    bool remarkFits(const QString &tooLong);
    void trimCodeAndName();

    // The texts as they stand, the date, the logged-in employee and the
    // dialog's version.
    template <class Partner>
    void getPartner(Partner &partner) const;
    // The texts, the date and the version; the name of the employee who made
    // the last change is asked of the server.
    template <class Partner>
    void showPartner(const Partner &partner);
};
