#pragma once
// "庫存調整列表": stock adjustments page by page, filtered by date, branch,
// product code and the cancel flag. 加入 enters a new adjustment (added to
// the list as row 1), 檢視 shows one, 注銷 cancels one (the server reverses
// it); an adjustment is never changed once stored.
#include "client/shell/lists/document_list_window.h"

class TStockForm;

class TStockListForm : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TStockListForm(QWidget *owner);

    QLineEdit *productId;

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    StatusReply sendCancel(std::int32_t oid) override;

private:
    // The row that shows a newly stored adjustment.
    void addStoredRow(std::int32_t oid, const TStockForm &window);
};
