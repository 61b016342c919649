#pragma once
// 倉庫列表: every branch, in the table's order. The settings window opens
// it and reloads the client's branch list when it closes; a successful
// change refreshes the whole list. F10 prints it.
#include "client/shell/lists/full_list_window.h"

class TBranchListForm : public FullListWindow {
    Q_OBJECT
public:
    explicit TBranchListForm(QWidget *owner);

    QAction *printAction;
    QPushButton *printButton;

    void printActionExecute();

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
};
