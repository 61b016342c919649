/*
 * Each setter stores its value and calls update(), so the next paint uses it; paintEvent draws the
 * chosen kind with the stored pen and brush.
 */
#include "client/shell/controls/shape_widget.h"

#include <QPainter>

ShapeWidget::ShapeWidget(Kind kind, QWidget *parent) : QWidget(parent), shapeKind(kind) {}

void ShapeWidget::setKind(Kind kind)
{
    shapeKind = kind;
    update();
}

void ShapeWidget::setPen(const QPen &pen)
{
    shapePen = pen;
    update();
}

void ShapeWidget::setBrush(const QBrush &brush)
{
    shapeBrush = brush;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(shapePen);
    painter.setBrush(shapeBrush);
    // Shrinking by one pixel keeps the pen's right and bottom edges inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    // A widget one pixel high draws a line across its full width whatever its kind.
    if (height() == 1) {
        painter.drawLine(0, 0, width(), 0);
        return;
    }
    switch (shapeKind) {
    case Rectangle:
    // Square and rectangle draw alike; the box is not made square, so the widget's own size sets
    // the proportions, as for circle and ellipse.
    case Square:
        painter.drawRect(box);
        break;
    case RoundRect:
    case RoundSquare:
        painter.drawRoundedRect(box, 5, 5);
        break;
    case Ellipse:
    case Circle:
        painter.drawEllipse(box);
        break;
    }
}
