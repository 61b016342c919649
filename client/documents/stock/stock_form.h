#pragma once
// "庫存調整": one stock adjustment of one product at one branch by a signed
// quantity. In entry mode (save button shown) the date can be moved back,
// the product is chosen from the product list and the quantity typed; the
// list window sends the record. With the save button hidden the window shows
// a stored adjustment and can print it.
#include "client/shell/lists/record_dialog.h"
#include "common/records/document_records.h"

#include <QDateTime>

#include <cstdint>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TStockForm : public RecordDialog {
    Q_OBJECT
public:
    explicit TStockForm(QWidget *owner);

    std::int32_t productRef = 0;  // 0 until a product is chosen

    QDateEdit *transDate;
    QLineEdit *employee;
    QComboBox *branch;
    QLineEdit *productId;
    QLineEdit *productName;
    QPushButton *selectProductButton;
    QLineEdit *quantity;
    QLabel *quantityHint;
    QAction *printAction;
    QPushButton *printButton;
    QPushButton *saveButton;  // the dialog's save button under its own name

    // The oid of the branch whose product quantities the picker shows: the
    // branch the adjustment is for.
    std::int32_t pickerBranch = 0;

    bool entryMode() const;

    // A cancelled adjustment says so.
    void showCancelled();

    void FormShow();
    void selectProductButtonClick();
    void printActionExecute();

    // transDate, product and quantity from the window.
    void getRecord(Stock &record) const;
    // The date, the quantity and (asked of the server) the employee's name.
    void showRecord(const Stock &record);

protected:
    bool fieldsAccepted() override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *cancelledNote;
    // The time of day the adjustment keeps when its date is moved.
    QTime timeOfDay;
};
