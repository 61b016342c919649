#pragma once
// The list windows as pickers for the report windows: picker mode (the
// list's action panel hidden), shown modally; OK gives the selected row,
// whose column 0 holds the record's oid.
#include "common/protocol/www_connection.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

struct PickedRecord {
    std::int32_t oid = 0;
    QString code;  // column 1
    QString name;
};

// The supplier list; false while no supplier list window is registered.
bool canPickSupplier();
std::optional<PickedRecord> pickSupplier(QWidget *owner, WWWconnection *connection);

// The one product list, showing the quantities of `branchOid`; false while
// there is no product list window.
bool canPickProduct();
std::optional<PickedRecord> pickProduct(std::int32_t branchOid);
