#pragma once
// One record per request that failed with an exception.
#include "common/core/date_time.h"
#include "common/records/record_table.h"

#include <cstdint>
#include <string>
#include <vector>

struct ZelboException {
    dbDateTime transDate = unsetDate;
    std::int32_t command = 0;             // the RequestCode that failed
    std::string errMsg;                   // the body's leading text (table or report name)
    std::vector<std::int8_t> errBuf;      // the body bytes read before the failure

    bool operator==(const ZelboException &) const = default;
};

template <>
struct RecordTable<ZelboException> {
    static constexpr const char *name = "ZelboException";
    static constexpr auto columns = std::tuple{
        Column{"transDate", &ZelboException::transDate},
        Column{"command", &ZelboException::command},
        Column{"errBuf", &ZelboException::errBuf},
        Column{"errMsg", &ZelboException::errMsg},
    };
};
