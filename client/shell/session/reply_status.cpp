/*
 * Checks the first int32 of a reply against the request it answers. For the codes with a status,
 * statusFitsRequest lists the values a well-formed reply may open with, and for Get it also goes
 * by table.
 */
#include "client/shell/session/reply_status.h"

#include "common/protocol/protocol_codes.h"

bool replyOpensWithStatus(std::int32_t code) {
    switch (code) {
    case Login:
    case ChangePassword:
    case SaveMark:
    case Get:
    case Insert:
    case Update:
    case Delete: return true;
    default: return false;
    }
}

bool statusFitsRequest(std::int32_t code, std::string_view table, std::int32_t status) {
    const bool okOrRefused = status == Ok || status == Refused;
    switch (code) {
    case Login: return status >= 0 || status == Refused || status == VersionMismatch;
    case Get:
        // The new message count stands alone; a sales order comes with the
        // server's present time in place of Ok.
        if (table == "EmpMsgCheck") return status >= 0;
        if (table == "SO") return status >= 0 || status == Refused;
        return okOrRefused;
    // Any non-negative value fits an Insert, besides Refused.
    case Insert: return status >= 0 || status == Refused;
    case Update: return okOrRefused || status == VersionMismatch || status == NotFound;
    case ChangePassword:
    case Delete: return okOrRefused;
    case SaveMark: return okOrRefused || status == NotFound;
    // Requests without a status are not checked: any value passes.
    default: return true;
    }
}
