/*
 * Keeps the page size in an atomic, so saving the settings never races with listing workers.
 */
#include "server/list/list_page_size.h"

#include "common/records/record_access.h"

std::atomic<std::int32_t> listPageSize{25};

void setListPageSize(std::int32_t rows) { listPageSize.store(rows); }

void loadListPageSize(zelboDatabase &database) {
    ServerSetup setup;
    if (loadSingle(database, setup)) setListPageSize(setup.maxCount);
}
