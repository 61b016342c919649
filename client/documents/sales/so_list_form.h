#pragma once
// "出貨列表": the sales orders page by page, filtered by date (today at
// first), branch, number, customer name, remark and cancel flag. From it a
// sale is entered, an order opened (double click or F3) to view or change,
// cancelled, or the list printed. The date column shows the time of day.
#include "client/shell/lists/document_list_window.h"

class DocumentSaving;
class TSOForm;
struct SO;

class TSOListForm : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TSOListForm(QWidget *owner);

    QLineEdit *customer;
    QLineEdit *remark;

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    // The date and the time of day.
    QString listedDate(dbDateTime date) const override;

private:
    // Sends the order of a window closed with OK; false (after saying why)
    // shows the window again.
    bool storeNewOrder(TSOForm &form, std::int32_t branchOid, DocumentSaving &saving);
    bool storeChangedOrder(TSOForm &form, const SO &read, DocumentSaving &saving);
    // An order whose save was found stored after a lost reply: the list as
    // the server holds it, and the window once more in view mode, holding
    // the order `oid` read back (not what the window held by then).
    void showFoundOrder(TSOForm &form, std::int32_t oid, const QString &number);
    // The document number of a row, for the cancel texts.
    QString rowNumber(int row) const;
};
