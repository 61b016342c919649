#pragma once
// Registers the sales-order list (出貨 F3) with the main window's openers;
// main() calls it.
void registerSalesWindows();
