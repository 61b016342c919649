#include "client/shell/session/list_pages.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/core/strict_integer.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t highestOid = std::numeric_limits<std::int32_t>::max();

}  // namespace

ListPages::ListPages(WWWconnection &connection, std::string table, std::string condition,
                     SearchCondition::Form form, std::int32_t above, PutFields putFields)
    : connection_(connection),
      table_(std::move(table)),
      condition_(std::move(condition)),
      form_(form),
      putFields_(std::move(putFields)),
      ranges_{{above, highestOid}} {}

std::string ListPages::conditionFor(const OidRange &range) const {
    std::string oids = "oid>" + std::to_string(range.low);
    if (range.high < highestOid) oids += " and oid<=" + std::to_string(range.high);
    if (form_ == SearchCondition::Form::continuation) return condition_ + " and " + oids;
    // A condition that stands alone may hold an "or" of its own.
    return condition_.empty() ? oids : "(" + condition_ + ") and " + oids;
}

bool ListPages::next(const ReadRow &readRow) {
    if (ranges_.empty()) return false;
    const OidRange range = ranges_.back();
    ranges_.pop_back();
    ClientRequest request(List, table_);
    putFields_(request);
    request.putText(conditionFor(range), "搜尋條件").putInt32(0);
    ServerReply reply = exchange(connection_, request);
    const std::int32_t total = reply.getCount();
    std::vector<std::int32_t> pageOids;
    for (std::string first = reply.getText(); !first.empty(); first = reply.getText()) {
        const std::optional<std::int32_t> oid = parseStrictInteger(first);
        if (!oid || *oid <= range.low || *oid > range.high) {
            dropConnection(connection_);
            throw ConnectionLost("malformed reply: a list row without an oid of its range", ConnectionLost::sent);
        }
        readRow(reply, *oid, !read_.insert(*oid).second);
        pageOids.push_back(*oid);
    }
    reply.finish();
    // A range of one oid holds no more than the page.
    if (!pageOids.empty() && std::ssize(pageOids) < total && range.high - range.low > 1) cut(range, pageOids);
    return true;
}

// The page holds the first rows of the range in list order, the rest are
// unknown: the range is cut next to the page's oids, on the side the list
// runs to (below them in a list of the newest first, above them in one by
// name, where equal names come by oid), so that the part beyond is asked
// for first and the part holding the page is then read again whole. Where
// the page reaches the range's end, the range is halved. Each part is
// smaller than the range, so the reading ends.
void ListPages::cut(const OidRange &range, const std::vector<std::int32_t> &pageOids) {
    const auto [lowest, highest] = std::minmax_element(pageOids.begin(), pageOids.end());
    const bool runsDown = pageOids.front() > pageOids.back();
    std::int64_t at = runsDown ? std::int64_t{*lowest} - 1 : std::int64_t{*highest};
    if (at <= range.low || at >= range.high) at = runsDown ? std::int64_t{*highest} : std::int64_t{*lowest} - 1;
    if (at <= range.low || at >= range.high) at = range.low + (range.high - range.low) / 2;
    const OidRange below{range.low, at};
    const OidRange above{at, range.high};
    // The part without the page's rows is read first.
    const bool pageBelow = *highest <= at;
    ranges_.push_back(pageBelow ? below : above);
    ranges_.push_back(pageBelow ? above : below);
}
