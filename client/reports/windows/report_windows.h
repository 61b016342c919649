#pragma once
// How the rest of the client opens the report windows.
#include "common/protocol/www_connection.h"

class QWidget;

// Registers the warehouse report window for the main window's F10 and the
// supplier report for the supplier dialog's "供應商採購". The program's
// start-up calls it.
void registerReportWindows();

// The settings window's "報表": the company report window, shown modally.
void showCompanyReport(QWidget *owner, WWWconnection *connection);
