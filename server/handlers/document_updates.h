#pragma once
// Update of purchase and sales orders: the postings of the stored lines that
// changed are reversed, then the changed lines are posted into the (possibly
// new) branch; lines sent again as stored keep their postings and figures.
// Which stored line a sent line continues is the client's to say where it
// named them with the update's save mark (save_mark.h; names that do not fit
// refuse the update), else a sent line continues the first stored line like
// it that no earlier line took.
// The number, the cancel flag and the identity stay as stored; the order
// records the session's employee, who made the change. Any refusal rolls
// everything back and answers int32 -2 with "無法更改." (a short sales line:
// "<name> 沒有足夠庫存"); success answers int32 -1.
#include "server/handlers/change_request.h"

#include <cstdint>

void updatePO(ChangeRequest &request, std::int32_t key);
void updateSO(ChangeRequest &request, std::int32_t key);
