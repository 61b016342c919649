#pragma once
// One report request through the client's request path, its reply read by
// `read`. A lost connection (a failed send or receive, a short or malformed
// reply, a stock reply that does not inflate) or a text that cannot be sent
// shows its message; the caller then shows an empty grid.
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"

#include <functional>

class QWidget;

using ReplyRead = std::function<void(WWWconnection &reply)>;

// True when the reply was read to the end of what `read` takes.
bool fetchReport(QWidget *owner, WWWconnection *connection, const ReportRequest &request, const ReplyRead &read);
