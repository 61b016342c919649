#pragma once
// "入貨列表": purchase orders page by page, filtered by date range, branch,
// number, supplier name, delivery-note number and "未注銷". From it the
// employee enters a new order, opens one to view or change it (F3 or a
// double click; no button), cancels one and prints the list. The sales-order
// window's "入貨" runs insertActionExecute of a list that is never shown.
#include "client/shell/lists/document_list_window.h"

#include <cstdint>

class TPOForm;

class TPOListForm : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TPOListForm(QWidget *owner);

    QLineEdit *supplier;
    QLineEdit *remark;

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;

private:
    // An order whose save was found stored after a lost reply: the list as
    // the server holds it, and the window once more, read-only, holding the
    // order `oid` read back (not what the window held by then).
    void showFoundOrder(TPOForm &form, std::int32_t oid, const QString &number);
};

// Registers the purchase-order list with the main window (F2).
void registerPurchaseWindows();
