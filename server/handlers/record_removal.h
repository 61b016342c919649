#pragma once
// Delete of master records and staff messages, and the cancel of documents.
// Each returns the reply status: Ok, or Refused with nothing changed.
#include "server/handlers/change_request.h"

#include <cstdint>
#include <string_view>

// A master record ("Branch", "Customer", "CustomerCategory", "Employee",
// "Product", "ProductCategory", "Supplier") after its delete rule.
std::int32_t deleteMaster(ChangeRequest &request, std::string_view table, std::int32_t key);
// A message, on behalf of its sender only.
std::int32_t deleteEmpMsg(ChangeRequest &request, std::int32_t key);

// Documents are never removed: their postings are reversed, they are marked
// cancelled and the session's employee is recorded as the canceller. A
// cancelled document, or one whose reversal would take a branch row below 0,
// is refused and everything is rolled back.
std::int32_t cancelPO(ChangeRequest &request, std::int32_t key);
std::int32_t cancelSO(ChangeRequest &request, std::int32_t key);
std::int32_t cancelShift(ChangeRequest &request, std::int32_t key);
std::int32_t cancelStock(ChangeRequest &request, std::int32_t key);
