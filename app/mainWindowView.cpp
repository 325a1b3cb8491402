// The main window's behaviour over the view: picking, dragging and re-weighting control
// points, rotating and zooming the camera, the status line, and the painting of each frame.

#include "mainWindow.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QString>
#include <QtMath>

#include <GL/gl.h>
#include <limits>

namespace {

constexpr double pickTolerance = 0.05;
constexpr double pi = M_PI;
constexpr double zoomIn = 1.1;
constexpr double zoomOut = 1 / zoomIn;
constexpr int weightDecimals = 15;

// A point of weight w at the position q; a point at infinity keeps q as its direction.
TPoint4 withWeight(const TPoint4& q, double w) {
    if (w != 0)
        return TPoint4{w * q.x, w * q.y, w * q.z, w};
    return TPoint4{q.x, q.y, q.z, 0};
}

// The point v with the weight t typed by the user: a weight of 0 sends a point to
// infinity in the direction of its position, and a point at infinity stays there.
TPoint4 reweighted(const TPoint4& v, double t) {
    if (v.w == 0)
        return t != 0 ? TPoint4{t * v.x, t * v.y, t * v.z, 0} : v;
    const TPoint4 p = divideByWeight(v);
    return t != 0 ? TPoint4{t * p.x, t * p.y, t * p.z, t} : TPoint4{p.x, p.y, p.z, 0};
}

// Where the ray o + s·d meets the horizontal plane through p; false when it runs parallel.
bool onHorizontalPlane(const TPoint4& p, const TPoint4& o, const TPoint4& d, TPoint4& q) {
    if (d.z == 0)
        return false;
    const double s = (p.z - o.z) / d.z;
    // The plane is z = p.z: keep that exactly, so that repeated drags do not creep.
    q = TPoint4{o.x + s * d.x, o.y + s * d.y, p.z, 1};
    return true;
}

// The point of the vertical line through p nearest to the ray's line: where the line meets
// the plane through the ray that holds the horizontal direction perpendicular to it.
bool onVerticalLine(const TPoint4& p, const TPoint4& o, const TPoint4& d, TPoint4& q) {
    const TPoint4 n{d.x * d.z, d.y * d.z, -(d.x * d.x + d.y * d.y), 0};
    if (n.z == 0)
        return false;
    const double t =
        ((n.x * o.x + n.y * o.y + n.z * o.z) - (n.x * p.x + n.y * p.y + n.z * p.z)) / n.z;
    q = TPoint4{p.x, p.y, p.z + t, 1};
    return true;
}

QString number(double value) {
    return QString::number(value, 'g', 6);
}

QString vertexText(const TPoint4& v) {
    const TPoint4 p = divideByWeight(v);
    return QString::fromUtf8("Vertex position: [") + number(p.x) + QString::fromUtf8(", ") +
           number(p.y) + QString::fromUtf8(", ") + number(p.z) + QString::fromUtf8("], ") +
           number(v.w);
}

} // namespace

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    keyDown(event->key());
}

void TMainWindow::keyReleaseEvent(QKeyEvent* event) {
    keyUp(event->key());
}

void TMainWindow::keyDown(int key) {
    if (key == Qt::Key_Control)
        ctrlPressed = true;
}

void TMainWindow::keyUp(int key) {
    if (key == Qt::Key_Control)
        ctrlPressed = false;
}

TIndex TMainWindow::pick(const QPointF& point) {
    TPoint4 origin{0, 0, 0, 1};
    TPoint4 direction{0, 0, 0, 0};
    RenderWidget->getRay(point, origin, direction);
    return currentPatch->findControlPoint(origin, direction, pickTolerance);
}

bool TMainWindow::namesControlPoint(const TIndex& index) const {
    switch (currentKind) {
    case TPatchKind::Bezier:
        return bezierPatch.hasControlPoint(index);
    case TPatchKind::Nurbs:
        return nurbsPatch.hasControlPoint(index);
    case TPatchKind::Triangle:
        return index.isValid() &&
               index.index() < TBezierTriangle::netSize(bezierTriangle.degree(0));
    case TPatchKind::Coons:
        return coonsPatch.hasControlPoint(index);
    case TPatchKind::Cyclide:
    case TPatchKind::CylinderPlane:
        // Built of parts, with no addressable control points.
        break;
    }
    return false;
}

void TMainWindow::mouseDown(Qt::MouseButton button, QPointF point) {
    switch (button) {
    case Qt::LeftButton:
        selectedPoint = pick(point);
        if (selectedPoint.isValid())
            moving = true;
        RenderWidget->repaint();
        break;
    case Qt::RightButton:
        rotating = true;
        lastMousePos = point;
        break;
    case Qt::MiddleButton:
        editWeight(point);
        break;
    default:
        break;
    }
}

void TMainWindow::editWeight(const QPointF& point) {
    const TIndex index = pick(point);
    if (!index.isValid()) {
        RenderWidget->repaint();
        return;
    }
    bool accepted = false;
    const double weight = QInputDialog::getDouble(
        this, tr("Enter control vertex' weight"), tr("Weight"), currentPatch->controlPoint(index).w,
        0, std::numeric_limits<double>::max(), weightDecimals, &accepted, Qt::WindowFlags());
    // The dialog's own event loop ran in between: read the point again.
    if (accepted && namesControlPoint(index)) {
        currentPatch->setControlPoint(index, reweighted(currentPatch->controlPoint(index), weight));
        mouseMove(point);
    }
    RenderWidget->repaint();
}

void TMainWindow::mouseUp() {
    moving = false;
    rotating = false;
    selectedPoint = TIndex(false, 0);
    RenderWidget->repaint();
}

void TMainWindow::mouseMove(QPointF point) {
    // A net or kind replaced under the drag may no longer hold the dragged point: the drag
    // ends there, and the move is taken as hovering, which picks afresh.
    if (moving && !namesControlPoint(selectedPoint))
        moving = false;
    if (moving)
        dragSelection(point);
    else if (rotating)
        rotateView(point);
    else
        hover(point);
    showSelection();
}

void TMainWindow::dragSelection(const QPointF& point) {
    const TPoint4 v = currentPatch->controlPoint(selectedPoint);
    const TPoint4 p = divideByWeight(v);
    TPoint4 origin{0, 0, 0, 1};
    TPoint4 direction{0, 0, 0, 0};
    RenderWidget->getRay(point, origin, direction);
    TPoint4 q{0, 0, 0, 1};
    const bool moved = ctrlPressed ? onVerticalLine(p, origin, direction, q)
                                   : onHorizontalPlane(p, origin, direction, q);
    if (!moved)
        return;
    currentPatch->setControlPoint(selectedPoint, withWeight(q, v.w));
    RenderWidget->repaint();
}

// Moving right turns the scene so that its near side follows the mouse; moving down
// lifts the eye.
void TMainWindow::rotateView(const QPointF& point) {
    RenderWidget->setAzimuth(RenderWidget->azimuth() +
                             (lastMousePos.x() - point.x()) * pi / 180 * rotationSpeed);
    RenderWidget->setElevation(RenderWidget->elevation() +
                               (point.y() - lastMousePos.y()) * pi / 180 * rotationSpeed);
    lastMousePos = point;
    RenderWidget->repaint();
}

// Repaints only when the point under the cursor changes, so that idle moves cost nothing.
void TMainWindow::hover(const QPointF& point) {
    const TIndex previous = selectedPoint;
    selectedPoint = pick(point);
    if (selectedPoint != previous)
        RenderWidget->repaint();
}

void TMainWindow::showSelection() {
    if (namesControlPoint(selectedPoint))
        StatusBar->showMessage(vertexText(currentPatch->controlPoint(selectedPoint)), 0);
    else
        StatusBar->clearMessage();
}

void TMainWindow::mouseWheel(int delta) {
    RenderWidget->setZoom(RenderWidget->zoom() * (delta > 0 ? zoomIn : zoomOut));
    RenderWidget->repaint();
}

TMainWindow::THighlightControls TMainWindow::highlightControls() const {
    switch (currentKind) {
    case TPatchKind::Bezier:
        return {BezierHighlightUSpinBox, BezierHighlightVSpinBox, BezierIsolinesButton,
                BezierShowHighlightButton};
    case TPatchKind::Nurbs:
        return {NurbsHighlightUSpinBox, NurbsHighlightVSpinBox, NurbsIsolinesButton,
                NurbsShowHighlightButton};
    case TPatchKind::Triangle:
        return {TriangleHighlightUSpinBox, TriangleHighlightVSpinBox, TriangleIsolinesButton,
                TriangleShowHighlightButton};
    case TPatchKind::Cyclide:
    case TPatchKind::CylinderPlane:
    case TPatchKind::Coons:
        break;
    }
    return {nullptr, nullptr, nullptr, nullptr};
}

int TMainWindow::drawFlags(bool showHighlight, bool showIsolines) const {
    if (moving)
        return DrawMesh | DrawControlPoints | DrawControlNet;
    int flags = rotating ? DrawSurface : DrawMesh | DrawSurface | DrawControlPoints;
    if (showHighlight)
        flags |= DrawHighlight;
    if (showIsolines)
        flags |= DrawIsolines;
    return flags;
}

void TMainWindow::repaintPatch() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TBarycentric highlight(0, 0);
    bool showIsolines = false;
    bool showHighlight = false;
    const THighlightControls controls = highlightControls();
    if (controls.u) {
        highlight.setU(controls.u->value());
        highlight.setV(controls.v->value());
        showIsolines = controls.isolines->isChecked();
        showHighlight = controls.showHighlight->isChecked();
    }
    // A selection left over from a replaced net marks nothing rather than a wrong index.
    const TIndex selected = namesControlPoint(selectedPoint) ? selectedPoint : TIndex(false, 0);
    currentPatch->draw(selected, highlight, drawFlags(showHighlight, showIsolines));
}
