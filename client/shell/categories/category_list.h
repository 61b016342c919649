#pragma once
// The two category lists: every category of the table in code order, added,
// changed and deleted one at a time through the category dialog. Their
// actions are always enabled; the settings window decides who may open them.
#include "client/shell/categories/category_form.h"
#include "client/shell/lists/full_list_window.h"
#include "common/wire/category_forms.h"

#include <QLineEdit>
#include <QPushButton>

template <class Record, class Form>
class CategoryListWindow : public FullListWindow {
protected:
    struct Kind {
        QString caption;
        std::string table;
        std::string field;     // names the record when a text cannot be sent
        int refusalColumn;     // the column a refused delete names
        bool updateButtonShown;
        WireForm<Record> form;
    };

    CategoryListWindow(QWidget *owner, const Kind &kind)
        : FullListWindow(owner, kind.caption, "client_help/setting.htm", kind.table,
                         {{"ID", StringGridModel::keyColumnWidth}, {"編號", 100}, {"名稱", 300}}),
          master_{kind.table, kind.form, kind.field},
          refusalColumn_(kind.refusalColumn) {
        updateButton->setVisible(kind.updateButtonShown);
    }

    void insertRecord() override {
        Form dialog(this);
        // The server numbers a new category.
        dialog.id->setEnabled(false);
        insertFlow<Record, Form>(dialog, master_, {}, "編號已存在.", [this] { refreshList(); });
    }

    void updateRecord(int row) override {
        Form dialog(this);
        updateFlow<Record, Form>(row, dialog, master_, {}, {}, {"版本錯誤, 這資料已被其他用戶更改了."},
                                 [this](const Record &stored, int row) {
                                     if (row <= 0) return;
                                     rows().setCell(row, 1, QString::fromStdString(stored.id));
                                     rows().setCell(row, 2, QString::fromStdString(stored.name));
                                 });
    }

    void deleteRecords(const std::vector<int> &selected) override {
        deleteFlow(selected, master_.name,
                   {[this](int row) { return "刪除資料 '" + cellText(row, 2) + "' 嗎?"; }, {},
                    [this](int row) { return "無法刪除 '" + cellText(row, refusalColumn_); }});
    }

private:
    MasterTable<Record> master_;
    int refusalColumn_;
};
