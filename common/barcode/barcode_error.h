#pragma once
// The one exception class of the barcode generator. Its message is the text
// callers show (or swallow per label).
#include <stdexcept>
#include <string>

class BarcodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Messages carry the component's class name, as the callers expect.
inline constexpr const char *barcodeClassName = "TBarcode";
