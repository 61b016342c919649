#pragma once
// The client side of SaveMark (save_mark.h), for end-to-end tests.
#include "common/protocol/save_mark.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <vector>

// markNextWrite: the status (Ok or Refused).
std::int32_t markNextWrite(WWWconnection &client, const std::string &mark,
                           const std::vector<std::int32_t> &continued = {});
// findMark: what the server answered.
SaveMarkFinding findMark(WWWconnection &client, const std::string &mark);
