#pragma once
// A selection of object identities of one table and the position of the
// current record in it (counted from 0). Records are loaded on demand by
// zelboCursor<T>.
#include "common/db/sql_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class zelboDatabase;

class zelboAnyCursor {
public:
    // `table` is a table name of the program, never outside text.
    zelboAnyCursor(zelboDatabase &db, std::string table);
    virtual ~zelboAnyCursor() = default;

    // Each select makes the first record current (position 0) and returns
    // the number of records selected.
    int selectAll();
    // `condition` and `orderBy` are SQL pieces written by the program; every
    // value in them is a '?' bound from `params`:
    //   cursor.selectWhere("id = ? AND branch = ?", {code, branchOid});
    int selectWhere(std::string_view condition, const std::vector<SqlValue> &params = {},
                    std::string_view orderBy = "oid");
    // A whole query whose first column is the oid of this cursor's table.
    int selectQuery(const SqlQuery &query);

    bool first();
    bool next();  // position + 1 only when the move succeeded
    bool prev();
    bool seek(int n);  // false (nothing changes) when n is outside the selection
    int getPosition() const { return position_; }
    int count() const { return static_cast<int>(oids_.size()); }
    // Oid of the record at the position, 0 when there is none.
    std::int32_t currentOid() const;
    const std::vector<std::int32_t> &selection() const { return oids_; }

protected:
    // Called after every move that changed the position.
    virtual void moved() {}
    void selectOids(SqlQuery query);
    void setSelection(std::vector<std::int32_t> oids, int position);

    zelboDatabase &db_;
    std::string table_;
    std::vector<std::int32_t> oids_;
    int position_ = 0;
};
