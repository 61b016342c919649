/*
 * Reads the category codes and hands the oids and names to the list in a single call, so a
 * throwing read never reaches setCategories.
 */
#include "client/shell/modules/product_categories.h"

#include "client/shell/modules/module_window.h"
#include "client/shell/session/session_requests.h"

void reloadProductCategories(WWWconnection &connection, ProductListWindow &list) {
    std::vector<std::int32_t> oids;
    std::vector<std::string> names;
    for (CodeRow &row : listCodeRows(connection, "ProductCategory")) {
        oids.push_back(row.oid);
        names.push_back(std::move(row.name));
    }
    list.setCategories(oids, names);
}
