/*
 * Ties one write request to the write journal. The constructor takes the session's pending save
 * mark, and markStored asks the journal whether that mark is already there. journalIfStored reads
 * the status already written into the connection's output to decide whether to append a row.
 */
#include "server/journal/marked_write.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "server/journal/record_number.h"
#include "server/journal/write_journal.h"

#include <utility>

namespace {

// The status (or new oid) that opens the reply built so far.
std::optional<std::int32_t> answeredStatus(const WWWconnection &connection) {
    // The first four bytes of the output buffer are read as a little-endian int32; fewer than four
    // bytes means nothing has been answered yet.
    if (connection.outputUsed < 4) return std::nullopt;
    return static_cast<std::int32_t>(
        loadLittleEndian<std::uint32_t>(reinterpret_cast<const unsigned char *>(connection.output.get())));
}

}  // namespace

MarkedWrite::MarkedWrite(WWWconnection &connection, std::int32_t write)
    : mark_(std::exchange(connection.nextWriteMark, std::nullopt)), write_(write) {}

std::span<const std::int32_t> MarkedWrite::continued() const {
    if (!mark_) return {};
    return mark_->continued;
}

bool MarkedWrite::markStored(zelboDatabase &db) const { return mark_ && ::markStored(db, mark_->mark); }

void MarkedWrite::journalIfStored(zelboDatabase &db, const WWWconnection &connection, std::string_view table,
                                  std::int32_t oid, std::int32_t employee, std::optional<std::string> number) const {
    if (db.writesBlocked()) return;
    const std::optional<std::int32_t> status = answeredStatus(connection);
    if (!status) return;
    // An insert answers with its new oid, so a negative status means nothing went in. Every other
    // write needs exactly Ok.
    if (write_ == Insert) {
        if (*status < 0) return;
        oid = *status;
    } else if (*status != Ok) {
        return;
    }
    journal(db, table, oid, employee, std::move(number));
}

void MarkedWrite::journal(zelboDatabase &db, std::string_view table, std::int32_t oid, std::int32_t employee,
                          std::optional<std::string> number) const {
    JournalRow row;
    row.table = table;
    row.oid = oid;
    row.number = number ? std::move(*number) : recordNumber(db, table, oid);
    row.write = write_;
    row.employee = employee;
    row.stamp = currentDateTime();
    appendJournal(db, row, mark_ ? std::string_view(mark_->mark) : std::string_view());
}
