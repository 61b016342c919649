/*
 * Writes and reads the label-sheet settings record as one flat sequence of wire fields. Both
 * directions use the same order: barcode text and style, then three string blocks of position,
 * colour and font, then page geometry, cell grid, print flags and version. Nothing on the wire
 * names a field, so pack and unpack must stay field-for-field mirrors. Adding, removing or
 * reordering a field on one side misreads every field after it. Flags and fonts go through the
 * shared helpers, and the rest through the plain value writers.
 */
#include "common/wire/barcode_setup_form.h"

#include "common/protocol/wire_values.h"
#include "common/wire/wire_fields.h"

void packBarcodeSetup(const BarcodeSetup &setup, WWWconnection &connection) {
    putText(connection, setup.barcode);
    putInt32(connection, setup.barcodeColor);
    putFont(connection, setup.barcodeFont);
    putInt16(connection, setup.height);
    putInt8(connection, setup.code);
    putFlag(connection, setup.display);
    putDouble(connection, setup.horizontal);
    putDouble(connection, setup.vertical);
    // Each of the three string blocks is horizontal position, vertical position, colour and font,
    // in that order, and unpackBarcodeSetup reads them in the same order.
    putDouble(connection, setup.string1H);
    putDouble(connection, setup.string1V);
    putInt32(connection, setup.string1Color);
    putFont(connection, setup.string1Font);
    putDouble(connection, setup.string2H);
    putDouble(connection, setup.string2V);
    putInt32(connection, setup.string2Color);
    putFont(connection, setup.string2Font);
    putDouble(connection, setup.string3H);
    putDouble(connection, setup.string3V);
    putInt32(connection, setup.string3Color);
    putFont(connection, setup.string3Font);
    // pageSize, like code and version, is written with putInt8 as a single byte.
    putInt8(connection, setup.pageSize);
    putDouble(connection, setup.pageHeight);
    putDouble(connection, setup.pageWidth);
    putInt16(connection, setup.pageNo);
    putDouble(connection, setup.top);
    putDouble(connection, setup.left);
    putDouble(connection, setup.right);
    putDouble(connection, setup.bottom);
    putDouble(connection, setup.cellHeight);
    putDouble(connection, setup.cellWidth);
    putInt16(connection, setup.col);
    putInt16(connection, setup.row);
    putFlag(connection, setup.printBarcode);
    putFlag(connection, setup.printString);
    putInt8(connection, setup.version);
}

void unpackBarcodeSetup(BarcodeSetup &setup, WWWconnection &connection) {
    setup.barcode = getText(connection);
    setup.barcodeColor = getInt32(connection);
    // Unlike the other fields, a font is read through a reference. A malformed font throws here
    // after the earlier fields have already been assigned, so the record is left partly updated.
    getFont(connection, setup.barcodeFont);
    setup.height = getInt16(connection);
    setup.code = getInt8(connection);
    setup.display = getFlag(connection);
    setup.horizontal = getDouble(connection);
    setup.vertical = getDouble(connection);
    setup.string1H = getDouble(connection);
    setup.string1V = getDouble(connection);
    setup.string1Color = getInt32(connection);
    getFont(connection, setup.string1Font);
    setup.string2H = getDouble(connection);
    setup.string2V = getDouble(connection);
    setup.string2Color = getInt32(connection);
    getFont(connection, setup.string2Font);
    setup.string3H = getDouble(connection);
    setup.string3V = getDouble(connection);
    setup.string3Color = getInt32(connection);
    getFont(connection, setup.string3Font);
    setup.pageSize = getInt8(connection);
    setup.pageHeight = getDouble(connection);
    setup.pageWidth = getDouble(connection);
    setup.pageNo = getInt16(connection);
    setup.top = getDouble(connection);
    setup.left = getDouble(connection);
    setup.right = getDouble(connection);
    setup.bottom = getDouble(connection);
    setup.cellHeight = getDouble(connection);
    setup.cellWidth = getDouble(connection);
    setup.col = getInt16(connection);
    setup.row = getInt16(connection);
    setup.printBarcode = getFlag(connection);
    setup.printString = getFlag(connection);
    // version is the last field, so it is read only when every field before it was in step.
    setup.version = getInt8(connection);
}
