#pragma once
// 供應商列表: suppliers page by page, searched by code and name; each
// showing refreshes. As a picker (the purchase order's supplier, the
// supplier purchases report) the caller hides `actionPanel` and reads
// columns 0 (oid) and 2 (name).
#include "client/shell/lists/paged_list_window.h"

class TSupplierListForm : public PagedListWindow {
    Q_OBJECT
public:
    explicit TSupplierListForm(QWidget *owner);

    QLineEdit *id;
    QLineEdit *name;

    void searchKeyPress();

protected:
    bool putListFields(ClientRequest &request) override;
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    bool openWithoutUpdateRight() const override { return false; }
    void showEvent(QShowEvent *event) override;
};
