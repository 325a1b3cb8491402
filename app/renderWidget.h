#ifndef TESSALINE_RENDER_WIDGET_H
#define TESSALINE_RENDER_WIDGET_H

#include "patch.h"

#include <QGLWidget>
#include <QPointF>

// The OpenGL view: fixed lighting and materials, an orbit camera about a view centre, an
// orthographic projection that follows the aspect ratio, and the picking ray under a
// mouse position. It draws nothing itself: each paint is handed on as repainting().
class TRenderWidget : public QGLWidget {
    Q_OBJECT

public:
    explicit TRenderWidget(QWidget* parent = nullptr);
    ~TRenderWidget() override;

    double zoom() const;
    void setZoom(double zoom);
    TPoint4 center() const;
    void setCenter(TPoint4 center);
    // Radians about the z axis, from x towards y.
    double azimuth() const;
    void setAzimuth(double angle);
    // Radians above the xy-plane, kept within ±(π/2 − 0.05).
    double elevation() const;
    void setElevation(double angle);
    // Loads the camera into the modelview matrix.
    void applyCamera();
    // The ray under a widget position: its origin on the near plane (w = 1) and its
    // direction from the far plane towards the viewer (w = 0).
    void getRay(const QPointF& point, TPoint4& origin, TPoint4& direction);
    TPoint4 rayOrigin(const QPointF& point);

signals:
    void mouseDown(Qt::MouseButton button, QPointF point);
    void mouseUp();
    void mouseMove(QPointF point);
    void mouseWheel(int delta);
    void repainting();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    // The camera as gluLookAt, glScaled and glTranslated load it into the current matrix.
    void loadCamera() const;
    // The ray worked out from the stored camera alone, for a view whose OpenGL state does
    // not exist yet.
    void cameraRay(const QPointF& point, TPoint4& origin, TPoint4& direction) const;

    double zoomFactor;
    TPoint4 viewCenter;
    double azimuthAngle;
    double elevationAngle;
    // Until the first initializeGL there is no OpenGL state to load the camera into.
    bool glInitialised;
};

#endif
