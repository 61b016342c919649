#pragma once
// Wire forms of a product and of one of its branch rows. The product form
// carries neither `oid` nor `branchInfos`: requests and replies send the rows
// separately, one BranchInfo form each.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

// category, employee, lastUpdate, barcode, id, name, description1,
// description2, purchaseCost, averageCost, quantity, printBarcode, version.
void packProduct(const Product &product, WWWconnection &connection);
void unpackProduct(Product &product, WWWconnection &connection);

// branch, bound, quantity.
void packBranchInfo(const BranchInfo &row, WWWconnection &connection);
void unpackBranchInfo(BranchInfo &row, WWWconnection &connection);
