#include "highlightFrame.h"

#include <QMouseEvent>

THighlightFrame::THighlightFrame(QWidget* parent, Qt::WindowFlags f) : QFrame(parent, f) {}

THighlightFrame::~THighlightFrame() = default;

void THighlightFrame::mouseMoveEvent(QMouseEvent* event) {
    // y points up, and nothing is clamped: a drag that leaves the frame goes on reporting.
    const double w = width();
    const double h = height();
    const QPoint position = event->pos();
    emit mouseMove(QPointF(position.x() / w, (h - position.y()) / h));
}
