#pragma once
// A filled rectangle shape. With the mask pen it multiplies what lies under it by its colour
// (screen AND colour), so a picture below shows through tinted.
#include <QColor>
#include <QWidget>

namespace kelvora {

class ShapeWidget : public QWidget {
public:
    ShapeWidget(QColor colour, bool maskPen, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    bool maskPen_;
};

}  // namespace kelvora
