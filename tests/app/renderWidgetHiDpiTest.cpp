// The picking ray on a screen with a scale factor: mouse positions come in logical pixels,
// while the viewport that the ray is unprojected against is in device pixels.

#include "renderWidget.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr double scaleFactor = 2.0;
// Mesa keeps its matrices in single precision.
constexpr double tolerance = 1e-5;

double dot(const TPoint4& a, const TPoint4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TPoint4 difference(const TPoint4& a, const TPoint4& b) {
    return TPoint4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0};
}

// How far a point lies from the whole line through origin along direction.
double distanceFromLine(const TPoint4& point, const TPoint4& origin, const TPoint4& direction) {
    const TPoint4 offset = difference(point, origin);
    const double along = dot(offset, direction) / dot(direction, direction);
    const TPoint4 foot{origin.x + along * direction.x, origin.y + along * direction.y,
                       origin.z + along * direction.z, 1.0};
    const TPoint4 away = difference(point, foot);
    return std::sqrt(dot(away, away));
}

QString describe(const TPoint4& p) {
    return QString("(%1, %2, %3)").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12).arg(p.z, 0, 'g', 12);
}

struct TCamera {
    double zoom;
    TPoint4 center;
    double azimuth;
    double elevation;
};

// Where a scene point shows in a view of w × h logical pixels, worked out from the camera
// alone: its offset from the centre in the eye frame, the width spanning 2 eye units.
QPointF projected(const TPoint4& p, const TCamera& camera, double w, double h) {
    const double ca = std::cos(camera.azimuth);
    const double sa = std::sin(camera.azimuth);
    const double ce = std::cos(camera.elevation);
    const double se = std::sin(camera.elevation);
    const TPoint4 right{-sa, ca, 0.0, 0.0};
    const TPoint4 up{-se * ca, -se * sa, ce, 0.0};
    const TPoint4 offset = difference(p, camera.center);
    const double eyeX = camera.zoom * dot(right, offset);
    const double eyeY = camera.zoom * dot(up, offset);
    return QPointF(w / 2 * (1 + eyeX), h / 2 - eyeY * w / 2);
}

} // namespace

Q_DECLARE_METATYPE(TPoint4)

class TRenderWidgetHiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void rayPassesThroughThePointUnderTheCursor_data();
    void rayPassesThroughThePointUnderTheCursor();
};

void TRenderWidgetHiDpiTest::rayPassesThroughThePointUnderTheCursor_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<TPoint4>("center");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<TPoint4>("point");
    const double degree = M_PI / 180;
    const TPoint4 origin{0, 0, 0, 1};
    const TPoint4 windowCenter{0.5, 0.5, 0, 1};
    QTest::newRow("initial camera, centre") << 1.0 << origin << 0.0 << 0.0 << origin;
    QTest::newRow("initial camera, top right")
        << 1.0 << origin << 0.0 << 0.0 << TPoint4{0, 1, 0.5, 1};
    QTest::newRow("initial camera, bottom left")
        << 1.0 << origin << 0.0 << 0.0 << TPoint4{0, -1, -0.5, 1};
    // The window's camera on the default Bézier patch: its corners and its middle.
    for (const TPoint4& corner :
         {TPoint4{0, 0, 0, 1}, TPoint4{1, 0, 0, 1}, TPoint4{0, 1, 0, 1}, TPoint4{0.5, 0.5, 0.2, 1}})
        QTest::newRow(qPrintable("window camera, " + describe(corner)))
            << 1.0 << windowCenter << -72 * degree << 30 * degree << corner;
    QTest::newRow("window camera, zoomed")
        << 1.7 << windowCenter << -72 * degree << 30 * degree << TPoint4{0.2, 0.1, 0, 1};
}

void TRenderWidgetHiDpiTest::rayPassesThroughThePointUnderTheCursor() {
    QFETCH(double, zoom);
    QFETCH(TPoint4, center);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(TPoint4, point);
    TRenderWidget view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.devicePixelRatioF(), scaleFactor);
    view.setZoom(zoom);
    view.setCenter(center);
    view.setAzimuth(azimuth);
    view.setElevation(elevation);

    const QPointF cursor =
        projected(point, TCamera{zoom, center, azimuth, elevation}, view.width(), view.height());
    TPoint4 origin;
    TPoint4 direction;
    view.getRay(cursor, origin, direction);
    const double distance = distanceFromLine(point, origin, direction);
    QVERIFY2(distance <= tolerance, qPrintable(QString("the ray under (%1, %2) misses by %3: %4")
                                                   .arg(cursor.x())
                                                   .arg(cursor.y())
                                                   .arg(distance)
                                                   .arg(describe(origin))));
    // Still parallel to the line of sight, 20 eye units long.
    const double length = std::sqrt(dot(direction, direction));
    QVERIFY2(std::abs(length - 20 / zoom) <= tolerance * 20 / zoom,
             qPrintable(describe(direction)));
}

int main(int argc, char* argv[]) {
    // Set before the application reads it at its construction.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scaleFactor));
    QApplication application(argc, argv);
    TRenderWidgetHiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "renderWidgetHiDpiTest.moc"
