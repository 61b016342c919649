#pragma once
// Delete of master records and staff messages, and the cancel of documents.
// Each returns the reply status: Ok, or Refused with nothing changed.
#include "server/handlers/change_request.h"

#include <cstdint>
#include <string>
#include <string_view>

// A master record ("Branch", "Customer", "CustomerCategory", "Employee",
// "Product", "ProductCategory", "Supplier") after its delete rule.
std::int32_t deleteMaster(ChangeRequest &request, std::string_view table, std::int32_t key);
// A message, on behalf of its sender only.
std::int32_t deleteEmpMsg(ChangeRequest &request, std::int32_t key);

// What a cancel answers: Ok, or Refused with the reason where there is one
// to tell (the text follows the status; empty: Refused alone).
struct CancelReply {
    std::int32_t status = 0;
    std::string refusal;
};

// Documents are never removed: their postings are reversed, they are marked
// cancelled and the session's employee is recorded as the canceller. A
// cancelled document ("單據已注銷."), or one whose reversal would take a
// branch row below 0 ("<name> 沒有足夠庫存, 欠<n>件": the goods have moved
// on), is refused and everything is rolled back.
CancelReply cancelPO(ChangeRequest &request, std::int32_t key);
CancelReply cancelSO(ChangeRequest &request, std::int32_t key);
CancelReply cancelShift(ChangeRequest &request, std::int32_t key);
CancelReply cancelStock(ChangeRequest &request, std::int32_t key);
