#include "ui/qt/ShapeWidget.h"

#include <QPainter>

namespace kelvora {

ShapeWidget::ShapeWidget(QColor colour, bool maskPen, QWidget* parent)
    : QWidget(parent), colour_(colour), maskPen_(maskPen) {
    // Shapes take no mouse input: moves and clicks reach the control under them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!maskPen_) setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (maskPen_) painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(rect(), colour_);
}

}  // namespace kelvora
