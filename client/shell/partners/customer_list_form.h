#pragma once
// 客戶列表: customers page by page, searched by category, code and name.
// Each showing rebuilds the category combo ("所有" and the customer
// categories) with `categoryOids`, then refreshes. As a picker (the sales
// order's customer) the caller hides `actionPanel` and reads column 0.
#include "client/shell/lists/paged_list_window.h"

#include <cstdint>
#include <vector>

class QComboBox;
class TCustomerForm;

class TCustomerListForm : public PagedListWindow {
    Q_OBJECT
public:
    explicit TCustomerListForm(QWidget *owner);

    QComboBox *category;
    QLineEdit *id;
    QLineEdit *name;
    // Entry k belongs to item k+1 of `category`.
    std::vector<std::int32_t> categoryOids;

    void FormShow();
    void searchKeyPress();

protected:
    bool putListFields(ClientRequest &request) override;
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    bool openWithoutUpdateRight() const override { return false; }
    void showEvent(QShowEvent *event) override;

private:
    void copyCategories(TCustomerForm &dialog) const;
};
