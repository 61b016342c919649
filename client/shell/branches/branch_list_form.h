#pragma once
// 倉庫列表: every branch, in the table's order. When it closes, the
// client's branch list (`branchOids`, `branchNames`) is read again, so every
// branch combo opened later lists the branches as stored. A successful
// change refreshes the whole list. F10 prints it.
#include "client/shell/lists/full_list_window.h"

class TBranchListForm : public FullListWindow {
    Q_OBJECT
public:
    explicit TBranchListForm(QWidget *owner);

    QAction *printAction;
    QPushButton *printButton;

    void printActionExecute();
    void done(int result) override;

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
};
