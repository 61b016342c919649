#include "client/app/module_registrations.h"

#include "client/documents/stocktake/stock_take_window.h"
#include "client/documents/purchase/po_list_form.h"
#include "client/documents/transfers/transfer_windows.h"
#include "client/reports/messages/message_windows.h"
#include "client/reports/windows/report_windows.h"
#include "client/settings/setting_form.h"
#include "client/shell/partners/partner_windows.h"
#include "client/shell/password/password_form.h"
#include "client/shell/products/product_list_form.h"

// A module whose window library is not linked yet keeps its action disabled
// in the main window; each library adds its registration call here.
void registerModuleWindows() {
    registerPartnerWindows();
    registerPasswordWindow();
    registerProductWindows();
    registerReportWindows();
    registerMessageWindows();
    registerStockTakeWindow();
    registerPurchaseWindows();
    registerTransferWindows();
    registerSettingWindow();
}
