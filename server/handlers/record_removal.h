#pragma once
// Delete of master records and staff messages, and the cancel of documents.
// Each answers Ok, or Refused with nothing changed.
#include "server/handlers/change_request.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a delete or cancel answers: Ok, or Refused with the reason where
// there is one to tell (the text follows the status; empty: Refused alone).
struct DeleteReply {
    std::int32_t status = 0;
    std::string refusal;
};

// A master record ("Branch", "Customer", "CustomerCategory", "Employee",
// "Product", "ProductCategory", "Supplier") after its delete rule. An
// employee the session may not remove (ADMIN, or one who holds a right the
// session lacks) is refused with "沒有權限.".
DeleteReply deleteMaster(ChangeRequest &request, std::string_view table, std::int32_t key);
// A message, on behalf of its sender only.
std::int32_t deleteEmpMsg(ChangeRequest &request, std::int32_t key);

// Documents are never removed: their postings are reversed, they are marked
// cancelled and the session's employee is recorded as the canceller. A
// cancelled document ("單據已注銷."), or one whose reversal would take a
// branch row below 0 ("<name> 沒有足夠庫存, 欠<n>件": the goods have moved
// on), is refused and everything is rolled back.
DeleteReply cancelPO(ChangeRequest &request, std::int32_t key);
DeleteReply cancelSO(ChangeRequest &request, std::int32_t key);
DeleteReply cancelShift(ChangeRequest &request, std::int32_t key);
DeleteReply cancelStock(ChangeRequest &request, std::int32_t key);
