#pragma once
// The progress of an item entry that takes a while (a sheet of 20,000
// rows): the window stays painted and, once the entry has run for a moment,
// a box over it says how many rows of how many are done. The box has no
// 取消: a file is entered whole (a lost connection alone stops it), and
// until it is done no window takes input.
#include "client/documents/items/item_entry_run.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

class QProgressDialog;
class QWidget;

class EntryProgressBox {
public:
    explicit EntryProgressBox(QWidget *owner);
    ~EntryProgressBox();
    EntryProgressBox(const EntryProgressBox &) = delete;
    EntryProgressBox &operator=(const EntryProgressBox &) = delete;

    // What enterItems tells as it goes.
    EntryProgress progress();

private:
    void update(int done, int total);

    QWidget *owner;
    QElapsedTimer running;
    QElapsedTimer sinceEvents;
    std::unique_ptr<QProgressDialog> box;
};

// How long an entry runs before its box opens (half a second unless set).
void setEntryProgressBoxAfter(std::chrono::milliseconds after);

// The box's text: "正在輸入貨品... 1,200 / 20,000 列".
QString entryProgressText(int done, int total);
