/*
 * Reads and translates a List request's client condition and writes the reply shape that every
 * paged table shares. translateClientCondition converts the Big5 text to UTF-8 and hands it to
 * translateCondition. Either failure becomes an empty optional after logRefusal writes a line to
 * the server log, and the caller then answers with putEmptyPage. putListPage asks selectListPage
 * for one page at the current listPageSize, writes the total, lets the caller's putRow write each
 * oid's row and closes with the end mark.
 */
#include "server/list/list_request.h"

#include "common/core/big5.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/list/condition_sql.h"
#include "server/list/list_page_size.h"
#include "server/list/list_texts.h"
#include "server/session/date_time_text.h"
#include "server/session/server_events.h"

namespace {

// Bytes of a refused condition kept in the log line; longer text is cut and ends in "...".
constexpr std::size_t loggedConditionLength = 200;

void logRefusal(const WWWconnection &connection, std::string_view table, const std::string &condition,
                const std::string &reason) {
    std::string shown = condition;
    if (shown.size() > loggedConditionLength) {
        std::size_t cut = loggedConditionLength;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        shown = shown.substr(0, cut) + "...";
    }
    serverLog(dateTimeText(currentDateTime()) + " 列表條件無效: " + std::string(table) + " [" + shown + "] " +
              reason + " IP: " + peerAddress(connection));
}

}  // namespace

std::string readConditionText(WWWconnection &connection) { return getString(connection); }

std::optional<SqlQuery> translateClientCondition(const WWWconnection &connection, std::string_view table,
                                                 const std::string &big5Condition, ConditionForm form) {
    std::string condition;
    if (!tryBig5ToUtf8(big5Condition, condition)) {
        // Text that cannot be converted is not logged, only the reason.
        logRefusal(connection, table, "", "(not Big5 text)");
        return std::nullopt;
    }
    try {
        return translateCondition(table, condition, form);
    } catch (const ConditionError &error) {
        logRefusal(connection, table, condition, error.what());
        return std::nullopt;
    }
}

void putListPage(WWWconnection &connection, zelboDatabase &database, const ListSelection &selection,
                 std::int32_t start, const std::function<void(std::int32_t oid)> &putRow) {
    // listPageSize is loaded once, so one page size holds for the whole reply.
    const ListPage page = selectListPage(database, selection, start, listPageSize.load());
    putInt32(connection, page.total);
    for (std::int32_t oid : page.oids) putRow(oid);
    putEndMark(connection);
}

void putEmptyPage(WWWconnection &connection) {
    putInt32(connection, 0);
    putEndMark(connection);
}

SqlQuery dateRange(std::int32_t from, std::int32_t to) {
    SqlQuery range;
    // The stamps are bound as 64-bit parameters rather than written into the SQL text.
    range.append("t.\"transDate\" BETWEEN ?", std::int64_t{from});
    range.append(" AND ?", std::int64_t{to});
    return range;
}
