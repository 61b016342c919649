#pragma once
// Registers the transfer list (調貨管理 F4) with the main window's opener;
// main() calls it.
void registerTransferWindows();
