#pragma once
// The settings window's label button: the stored label settings are read,
// edited in the label designer and stored again when it closes (by any
// means), unless a box holds no number or the sheet has no rows or columns.
#include "common/protocol/www_connection.h"

class QWidget;

void editLabelSettings(QWidget *owner, WWWconnection &connection);
