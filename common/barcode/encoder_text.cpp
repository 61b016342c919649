/*
 * Builds the error text raised for data that a symbology cannot encode.
 */
#include "common/barcode/encoder_text.h"

#include "common/barcode/barcode_error.h"

std::string badDataMessage(std::string_view symbology, std::string_view text) {
    return std::string(barcodeClassName) + ":" + std::string(symbology) + " bad Data <" +
           std::string(text) + ">";
}
