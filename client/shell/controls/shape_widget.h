#pragma once
// A drawn shape on a window (a rule under a heading, a frame, a marker): a
// rectangle, square, rounded rectangle or square, ellipse or circle, drawn
// with its own pen and brush. A shape 1 pixel high is a horizontal line.
#include <QBrush>
#include <QPen>
#include <QWidget>

class ShapeWidget : public QWidget {
    Q_OBJECT

public:
    enum Kind { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

    explicit ShapeWidget(Kind kind = Rectangle, QWidget *parent = nullptr);

    Kind kind() const { return shapeKind; }
    void setKind(Kind kind);
    QPen pen() const { return shapePen; }
    void setPen(const QPen &pen);
    QBrush brush() const { return shapeBrush; }
    void setBrush(const QBrush &brush);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind shapeKind;
    QPen shapePen{Qt::black};
    QBrush shapeBrush{Qt::white};
};
