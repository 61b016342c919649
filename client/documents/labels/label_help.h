#pragma once
// The help page of the label windows: <working folder>/client_help/setting.htm.
#include <QString>

QString labelHelpPage();
// Opens the page with the desktop's browser; false when it is not there.
bool openLabelHelp();
