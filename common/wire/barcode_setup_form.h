#pragma once
// Wire form of the label sheet settings: every field in declaration order
// except `oid`. Fonts travel as a byte count and their bytes (wire_fields.h);
// an empty font leaves the receiver's font as it was.
#include "common/protocol/www_connection.h"
#include "common/records/settings_records.h"

void packBarcodeSetup(const BarcodeSetup &setup, WWWconnection &connection);
void unpackBarcodeSetup(BarcodeSetup &setup, WWWconnection &connection);
