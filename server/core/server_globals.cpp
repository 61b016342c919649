#include "server/core/server_globals.h"

zelboDatabase serverDatabase;
zelboBuffer serverArena;
RequestTable requestHandlers;

// at() throws std::out_of_range for a code outside the table instead of writing past it.
void registerHandler(RequestCode code, RequestHandler handler) {
    requestHandlers.at(static_cast<std::size_t>(code)) = std::move(handler);
}
