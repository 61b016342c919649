#pragma once
// Registers the staff message list as the main window's module for
// "員工信息 F9" (the program's main() calls it).
void registerMessageWindows();
