#pragma once
// Transfer tests: the document windows' server and client state with a
// third branch, 西倉, transfer numbers "TN", "TS" and "TW" by sending branch,
// and two products held at 北倉 (30 pens, 8 inks); the transfer list with
// the branches in its filter, as the main window opens it.
#include "client/documents/transfers/shift_list_form.h"
#include "common/records/document_records.h"
#include "tests/document_support/document_fixture.h"

class TransferWindowTest : public DocumentWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A transfer of pens, as the list sends it.
    Shift pens(std::int32_t from, std::int32_t to, std::int32_t quantity) const;
    // The same stored through the server (stock moves); its oid.
    std::int32_t transferPens(std::int32_t from, std::int32_t to, std::int32_t quantity);

    std::unique_ptr<TShiftListForm> list;
    std::int32_t west = 0;
    std::int32_t pen = 0;
    std::int32_t ink = 0;
};
