#pragma once
// Insert "Stock" of a new adjustment. Throws ConnectionLost when the
// connection fails and UnsendableText (nothing sent) when a text has no Big5
// form.
#include "common/protocol/protocol_codes.h"
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

#include <QString>

#include <cstdint>

struct AdjustmentSaved {
    std::int32_t oid = Refused;  // the new oid when stored
    QString refusal;             // why not: the server's reason, or "無法加入."

    bool stored() const { return oid >= 0; }
};

AdjustmentSaved insertAdjustment(WWWconnection &connection, const Stock &adjustment);
