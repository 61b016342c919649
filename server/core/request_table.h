#pragma once
// The request table: one handler per RequestCode. A handler reads its body
// from the connection, writes its reply into it and returns non-zero to keep
// the session going, zero to end it.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/www_connection.h"

#include <array>
#include <functional>

using RequestHandler = std::function<int(WWWconnection &)>;
using RequestTable = std::array<RequestHandler, requestSlotCount>;
