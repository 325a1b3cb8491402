#include "renderWidget.h"

#include <GL/glu.h>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The eye may come close to the poles but never reach them: gluLookAt's up vector (0, 0, 1)
// would then be parallel to the line of sight.
constexpr double maxElevation = M_PI / 2 - 0.05;

// The eye orbits the view centre at this distance, in eye units.
constexpr double eyeDistance = 2.0;
// The orthographic clip volume reaches this far on either side of the eye.
constexpr double depthReach = 10.0;

TPoint4 scaled(const TPoint4& p, double s) {
    return TPoint4{s * p.x, s * p.y, s * p.z, s * p.w};
}

} // namespace

TRenderWidget::TRenderWidget(QWidget* parent)
    : QGLWidget(parent, nullptr, Qt::WindowFlags()), zoomFactor(1.0),
      viewCenter(TPoint4{0.0, 0.0, 0.0, 1.0}), azimuthAngle(0.0), elevationAngle(0.0),
      glInitialised(false) {}

TRenderWidget::~TRenderWidget() = default;

double TRenderWidget::zoom() const {
    return zoomFactor;
}

void TRenderWidget::setZoom(double zoom) {
    zoomFactor = zoom;
    applyCamera();
}

TPoint4 TRenderWidget::center() const {
    return viewCenter;
}

void TRenderWidget::setCenter(TPoint4 center) {
    viewCenter = center;
    applyCamera();
}

double TRenderWidget::azimuth() const {
    return azimuthAngle;
}

void TRenderWidget::setAzimuth(double angle) {
    azimuthAngle = angle;
    applyCamera();
}

double TRenderWidget::elevation() const {
    return elevationAngle;
}

void TRenderWidget::setElevation(double angle) {
    elevationAngle = std::clamp(angle, -maxElevation, maxElevation);
    applyCamera();
}

void TRenderWidget::applyCamera() {
    // Values set before the first initializeGL take effect at its end.
    if (!glInitialised) {
        return;
    }
    // The main window changes the camera from its slots, outside the paint callbacks.
    makeCurrent();
    loadCamera();
}

void TRenderWidget::loadCamera() const {
    const double ce = std::cos(elevationAngle);
    glLoadIdentity();
    gluLookAt(eyeDistance * ce * std::cos(azimuthAngle), eyeDistance * ce * std::sin(azimuthAngle),
              eyeDistance * std::sin(elevationAngle), 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    glScaled(zoomFactor, zoomFactor, zoomFactor);
    glTranslated(-viewCenter.x, -viewCenter.y, -viewCenter.z);
}

void TRenderWidget::getRay(const QPointF& point, TPoint4& origin, TPoint4& direction) {
    if (!glInitialised) {
        cameraRay(point, origin, direction);
        return;
    }
    makeCurrent();
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // Mouse positions are in logical pixels, the viewport is in device pixels: on a screen
    // with a scale factor the two differ.
    const double ratio = devicePixelRatioF();
    const double windowX = point.x() * ratio;
    const double windowY = (height() - point.y()) * ratio;
    GLdouble nearX, nearY, nearZ;
    GLdouble farX, farY, farZ;
    gluUnProject(windowX, windowY, 0.0, modelview, projection, viewport, &nearX, &nearY, &nearZ);
    gluUnProject(windowX, windowY, 1.0, modelview, projection, viewport, &farX, &farY, &farZ);
    origin = TPoint4{nearX, nearY, nearZ, 1.0};
    direction = TPoint4{nearX - farX, nearY - farY, nearZ - farZ, 0.0};
}

void TRenderWidget::cameraRay(const QPointF& point, TPoint4& origin, TPoint4& direction) const {
    // The same ray as the unprojection gives once the view is set up: the eye frame of
    // gluLookAt, the window spanning 2 eye units across, the near plane depthReach in front
    // of the eye and the far plane as far behind it.
    const double w = std::max(width(), 1);
    const double h = height();
    const double eyeX = 2.0 * point.x() / w - 1.0;
    const double eyeY = (2.0 * (h - point.y()) / h - 1.0) * h / w;

    const double ca = std::cos(azimuthAngle);
    const double sa = std::sin(azimuthAngle);
    const double ce = std::cos(elevationAngle);
    const double se = std::sin(elevationAngle);
    const TPoint4 towardsEye{ce * ca, ce * sa, se, 0.0};
    const TPoint4 right{-sa, ca, 0.0, 0.0};
    const TPoint4 up{-se * ca, -se * sa, ce, 0.0};

    const TPoint4 offset =
        scaled(towardsEye, eyeDistance + depthReach) + scaled(right, eyeX) + scaled(up, eyeY);
    const TPoint4 centre{viewCenter.x, viewCenter.y, viewCenter.z, 1.0};
    origin = centre + scaled(offset, 1.0 / zoomFactor);
    direction = scaled(towardsEye, 2.0 * depthReach / zoomFactor);
}

TPoint4 TRenderWidget::rayOrigin(const QPointF& point) {
    TPoint4 origin;
    TPoint4 direction;
    getRay(point, origin, direction);
    return origin;
}

void TRenderWidget::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    emit mouseDown(event->button(), QPointF(event->pos()));
}

void TRenderWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    emit mouseUp();
}

void TRenderWidget::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    emit mouseMove(QPointF(event->pos()));
}

void TRenderWidget::wheelEvent(QWheelEvent* event) {
    QWidget::wheelEvent(event);
    // The turn along the dominant axis, as the wheel delta of earlier Qt versions gave it: a
    // horizontal wheel zooms as a vertical one does, and a diagonal turn by its larger part.
    const QPoint angle = event->angleDelta();
    emit mouseWheel(std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y());
}

void TRenderWidget::initializeGL() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glPointSize(3.0f);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);

    // Given under the identity modelview, so the light sits beside the eye and moves with it.
    const GLfloat lightPosition[] = {1.0f, 1.0f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);

    // Blue in front, green behind, nothing shiny.
    const GLfloat frontAmbient[] = {0.0f, 0.0f, 0.2f, 1.0f};
    const GLfloat backAmbient[] = {0.0f, 0.2f, 0.0f, 1.0f};
    const GLfloat noSpecular[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat frontDiffuse[] = {0.0f, 0.0f, 1.0f, 1.0f};
    const GLfloat backDiffuse[] = {0.0f, 1.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, frontAmbient);
    glMaterialfv(GL_BACK, GL_AMBIENT, backAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, noSpecular);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, frontDiffuse);
    glMaterialfv(GL_BACK, GL_DIFFUSE, backDiffuse);

    glInitialised = true;
    applyCamera();
}

void TRenderWidget::resizeGL(int w, int h) {
    glViewport(0, 0, w, h);
    // A view without width has no aspect ratio: it keeps its last projection until it has
    // an area again.
    if (w > 0) {
        const double aspect = static_cast<double>(h) / w;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -aspect, aspect, -depthReach, depthReach);
    }
    glMatrixMode(GL_MODELVIEW);
}

void TRenderWidget::paintGL() {
    emit repainting();
}
