/*
 * Draws a barcode onto a white bitmap and saves it as a BMP file, returning a message for the
 * employee, or an empty string when saved.
 */
#include "client/documents/labels/barcode_picture.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "client/documents/barcode/barcode_painter.h"
#include "common/barcode/barcode.h"
#include "common/barcode/barcode_error.h"

namespace {
constexpr int textRoom = 30;
}

// The symbol is moved to 0,0 so it sits in the picture's top-left corner; the width is at least 1
// so the image is never zero-sized.
QString saveBarcodePicture(TBarcode &barcode, const QString &path) {
    QImage picture;
    try {
        barcode.SetLeft(0);
        barcode.SetTop(0);
        picture = QImage(std::max(1, barcode.Width()), barcode.Height() + textRoom, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QtBarcodeScreenCanvas canvas(painter);
        barcode.DrawBarcode(canvas);
    } catch (const BarcodeError &error) {
        // A symbology failure returns before any file is opened, so nothing is written.
        return QString("條碼不能繪畫: %1").arg(QString::fromStdString(error.what()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit())
        return QString("不能儲存檔案 %1.").arg(path);
    return {};
}
