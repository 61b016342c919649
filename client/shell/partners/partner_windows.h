#pragma once
// Registers the customer list (客戶管理 F6) and the supplier list
// (供應商管理 F7) with the main window's openers; main() calls it.
void registerPartnerWindows();
