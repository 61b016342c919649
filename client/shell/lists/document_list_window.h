#pragma once
// Base of the document lists (purchase orders, sales orders, transfers,
// stock adjustments): a date range, a branch combo whose item 0 is "所有"
// and whose item k belongs to entry k-1 of `branchOids`, a document number
// box, text filters of the window's own, and "未注銷". The List request is
// the table, int32 from, int32 to, the condition, int32 `startRow`; a row is
// the oid text, an int32 date (shown as a short date), then one text per
// further column. Enter in a filter box searches from the first row, as
// "尋找" does, and the box keeps its text. Each showing refreshes. The actions read "檢視 F3" and "注消 F4";
// "列印 F10" prints the grid under the window's caption.
#include "client/shell/listlogic/document_condition.h"
#include "client/shell/lists/paged_list_window.h"
#include "common/core/date_time.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

class DocumentListWindow : public PagedListWindow {
    Q_OBJECT
public:
    QDateEdit *fromDate;
    QDateEdit *toDate;
    QComboBox *branch;
    QLineEdit *id;
    QCheckBox *cancel;
    QAction *printAction;
    QPushButton *printButton;

    QComboBox *branchCombo() override { return branch; }

    // Enter in `id` or a text filter.
    void idKeyPress();
    // "No record." without a data row; otherwise the preview of the grid,
    // landscape when its columns are wider than a portrait page.
    void printActionExecute();

protected:
    // `numberCaption` labels the number box and heads its column ("入貨編號").
    DocumentListWindow(QWidget *owner, const QString &caption, std::string helpPage, std::string table,
                       const QString &numberCaption, const std::vector<GridColumn> &columns);

    // A text filter searched with like on `field` ("supplier.name"); with
    // `setReference` ("customer") only documents that have one match.
    QLineEdit *addTextFilter(const char *name, const QString &label, std::string field, bool upperCase,
                             std::string setReference = {});

    bool putListFields(ClientRequest &request) override;
    QStringList readRow(ServerReply &reply, const QString &first) override;
    // How a row shows its document's date: the short date.
    virtual QString listedDate(dbDateTime date) const;
    // Shows a document as the List gave it (its oid, date and the texts of
    // the further columns) as a stored row (showStoredRow).
    void showListedRow(std::int32_t oid, dbDateTime date, const std::vector<std::string> &texts);
    // The page once more as the server lists it, the document's row (when
    // still on it) selected: after a change found stored, which the window
    // may no longer hold as it was sent.
    void refreshShowing(std::int32_t oid);
    bool selectsFirstRow() const override { return false; }
    void showEvent(QShowEvent *event) override;

    // "注消 F4" of one row: a row already cancelled ("是" in `cancelledColumn`)
    // is left alone and nothing is sent; otherwise, after a yes to
    // `question`, the document is cancelled on behalf of the employee and
    // the row reads "是", or `refusal` is shown with the server's reason
    // under it (goods that have moved on, a document already cancelled).
    // The row stays until the next refresh. A lost connection is
    // reconnected first; a cancel whose reply was lost is asked about by
    // its mark (DoubtfulSave).
    void cancelRow(int row, int cancelledColumn, const QString &question, const QString &refusal);
    // The document's row, while the list shows it, reads 是.
    void markRowCancelled(std::int32_t oid, int cancelledColumn);
    // The request behind cancelRow: Delete of the document with the
    // cancelling employee; Ok or a refusal with its reason.
    virtual StatusReply sendCancel(std::int32_t oid);

    // The oid of the selected branch item; 0 for "所有".
    std::int32_t selectedBranchOid() const;

    QString numberCaption;
    // The last text column of the printed grid; later ones print as numbers.
    int printLastLeftColumn = -1;
    // The printout's title: the company name over the caption, or the
    // caption alone.
    bool printsCompanyName = false;
    // The fields the branch filter matches ("branch"; a transfer's "from" and "to").
    std::vector<std::string> branchFields{"branch"};
    // The branch prefix of this list's numbers ("branch.po"), with which the
    // number box also takes a number as the list shows it; empty: digits only.
    std::string numberPrefixField;

private:
    struct TextFilterBox {
        QLineEdit *box;
        std::string field;
        std::string setReference;
    };
    std::vector<TextFilterBox> textFilters_;
};
