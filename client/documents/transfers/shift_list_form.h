#pragma once
// "調貨列表": transfers page by page, filtered by date, a branch (a transfer
// shows under its sending and its receiving branch), the number and the
// cancel flag. "加入 F2" enters a new transfer, "檢視 F3" only shows one (a
// saved transfer never changes), "注消 F4" cancels one.
#include "client/shell/lists/document_list_window.h"

class DocumentSaving;
class TShiftForm;

class TShiftListForm : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TShiftListForm(QWidget *owner);

protected:
    void insertRecord() override;
    void updateRecord(int row) override;
    void deleteRecords(const std::vector<int> &rows) override;

private:
    // Fills the form's two boxes with every branch and selects the sending one.
    void prepareNewTransfer(TShiftForm &form);
    // The product picker shows stock and cost at the sending branch.
    void pickFromBranch(std::int32_t branchOid);
    // Sends the transfer the form holds; true once it is stored (the new row
    // heads the list and the form is shown once more, read-only, with its
    // number), false after a refusal or a lost connection was reported.
    bool storeTransfer(TShiftForm &form, DocumentSaving &saving);
    // A transfer whose save was found stored after a lost reply: its row as
    // the server lists it, and the form once more, read-only, holding the
    // transfer read back (not what the form held by then).
    void showFoundTransfer(TShiftForm &form, std::int32_t oid, const QString &number);
};
