#pragma once
// 員工資料列表: the employees, filtered by home branch. Each showing
// rebuilds the branch filter from the client's branch list. The staff
// messages use it as a picker (columns 0 and 3).
#include "client/shell/lists/full_list_window.h"

class QComboBox;

class TEmployeeListForm : public FullListWindow {
    Q_OBJECT
public:
    explicit TEmployeeListForm(QWidget *owner);

    QComboBox *branch;

    void FormShow();
    void branchChange();

protected:
    bool putListFields(ClientRequest &request) override;
    void readAfterRows(ServerReply &reply) override;
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *branchFilter;  // "分店:" and `branch`, in the action panel or above a picker's grid

    // The branch oid of a combo item (item 0 "所有": none).
    static std::int32_t branchOfItem(int item);
};
