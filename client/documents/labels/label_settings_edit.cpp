/*
 * Edits the stored label settings in the designer as a modal window and stores them again however
 * the window is closed.
 */
#include "client/documents/labels/label_settings_edit.h"

#include "client/documents/labels/barcode_net_form.h"

void editLabelSettings(QWidget *owner, WWWconnection &connection) {
    TBarcodeNetForm designer(owner);
    designer.setConnection(&connection);
    // Settings that cannot be read leave the designer unshown and nothing stored.
    if (!designer.loadStoredSetup()) return;
    designer.showModal();
    designer.storeSetup();
}
