#pragma once
// A list of checkable items laid out in a number of columns (an employee's
// rights, for instance); items run down the first column, then the next.
#include <QListWidget>

class CheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CheckListBox(QWidget *parent = nullptr);

    // Adds an item with a check box.
    QListWidgetItem *addCheckItem(const QString &text, bool checked = false);
    bool isChecked(int row) const;

    int columns() const { return columnCount; }
    void setColumns(int columns);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();

    int columnCount = 1;
};
