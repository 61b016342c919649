#pragma once
// Saves a barcode as a bitmap picture: the symbol at the top-left corner of a
// white picture as wide as the symbol and 30 pixels taller than its bars.
#include <QColor>
#include <QFont>
#include <QString>

class TBarcode;

// The file is written beside its final name and renamed over it only when
// complete, so a failure leaves an existing file as it was. Returns the
// message for the employee ("" when saved).
QString saveBarcodePicture(TBarcode &barcode, const QString &path);
