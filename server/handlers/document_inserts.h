#pragma once
// Insert of the stock documents: number, post every line, store. The reply
// is the new oid and the document number (a sales order also its date
// stamp); a refusal rolls everything back, the branch counter included, and
// answers int32 -2 and the text for the user.
#include "server/handlers/change_request.h"

void insertPO(ChangeRequest &request);
void insertSO(ChangeRequest &request);
void insertShift(ChangeRequest &request);
