#pragma once
// Every report with arguments that fit a generated shop (its first branch,
// product and supplier, and the shop's year), as a client asks for it.
#include "bench/datagen/shop_generator.h"
#include "common/protocol/www_connection.h"

#include <functional>
#include <vector>

struct ReportCall {
    const char *name;
    std::function<void(WWWconnection &)> arguments;  // puts the arguments after the name
};

std::vector<ReportCall> shopReportCalls(const ShopKeys &keys);
