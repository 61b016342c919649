#pragma once
// A typed cursor: the selection of zelboAnyCursor with the current record
// loaded on demand into `record`.
//
//   zelboCursor<Product> products(db);
//   products.selectWhere("category = ?", {categoryOid}, "name COLLATE BIG5");
//   for (Product *p = products.current(); p; p = products.next()) ...
#include "common/db/db_exception.h"
#include "common/db/zelbo_any_cursor.h"
#include "common/records/record_access.h"

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T>
class zelboCursor : public zelboAnyCursor {
public:
    explicit zelboCursor(zelboDatabase &db) : zelboAnyCursor(db, RecordTable<T>::name) {}

    // The current record; throws dbException when there is none.
    T *operator->() {
        if (!hasRecord_) throw dbException(std::string("no current ") + RecordTable<T>::name + " record");
        return &record;
    }
    // The current record, or nullptr.
    T *current() { return hasRecord_ ? &record : nullptr; }

    T *first() { return zelboAnyCursor::first() ? current() : nullptr; }
    T *next() { return zelboAnyCursor::next() ? current() : nullptr; }
    T *prev() { return zelboAnyCursor::prev() ? current() : nullptr; }
    T *seek(int n) { return zelboAnyCursor::seek(n) ? current() : nullptr; }

    // Makes the record with this oid the whole selection and current.
    // nullptr, and nothing changes, when no record has this oid (0 included).
    T *at(std::int32_t oid) {
        T loaded;
        if (!loadRecord(db_, oid, loaded)) return nullptr;
        record = std::move(loaded);
        skipLoad_ = true;
        setSelection({oid}, 0);
        return &record;
    }

    // Fills `ids` with the selection's oids in ascending order and makes the
    // first record current; false when the selection is empty.
    bool sortIds() {
        ids = oids_;
        std::sort(ids.begin(), ids.end());
        if (ids.empty()) return false;
        first();
        return true;
    }
    // Index of the oid in `ids` (after sortIds), or -1.
    int indexOf(std::int32_t oid) const {
        const auto found = std::lower_bound(ids.begin(), ids.end(), oid);
        if (found == ids.end() || *found != oid) return -1;
        return static_cast<int>(found - ids.begin());
    }
    // Makes the selected record with this oid current, so that getPosition()
    // tells its index; nullptr with position -1 when it is not selected.
    T *locate(std::int32_t oid) {
        const auto found = std::find(oids_.begin(), oids_.end(), oid);
        if (found == oids_.end()) {
            position_ = -1;
            hasRecord_ = false;
            return nullptr;
        }
        return seek(static_cast<int>(found - oids_.begin()));
    }

    // Stores the current record (its arrays included).
    bool update() { return updateRecord(db_, *operator->()); }
    // Removes every selected record; the selection becomes empty.
    void removeAllSelected() {
        for (std::int32_t oid : oids_) {
            T doomed;
            doomed.oid = oid;
            removeRecord(db_, doomed);
        }
        setSelection({}, 0);
    }

    T record;
    std::vector<std::int32_t> ids;

protected:
    void moved() override {
        if (skipLoad_) {
            skipLoad_ = false;
            hasRecord_ = true;
            return;
        }
        // A record deleted since the select reads as "no current record".
        const std::int32_t oid = currentOid();
        hasRecord_ = oid != 0 && loadRecord(db_, oid, record);
    }

private:
    bool hasRecord_ = false;
    bool skipLoad_ = false;
};
