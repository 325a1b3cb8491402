/*
 * Qt Test cases for TRenderWidget: its camera setters and getters, the orthographic projection
 * that resizeGL sets, the rays that getRay and rayOrigin unproject from widget positions, and the
 * signals it emits for paints, presses, releases, moves and wheel turns, plus the colour each face
 * of a rendered square gets. Each test builds its own view, and those that read GL state, rays or
 * pixels first show it through showAt and wait until it is exposed. Rows from each _data slot
 * reach the test of the same name through QFETCH. Numbers that come back from GL are compared
 * through near and samePoint rather than QCOMPARE.
 */
#include "renderWidget.h"

#include <GL/gl.h>
#include <QImage>
#include <QSignalSpy>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The view with its OpenGL callbacks reachable, so that a test can call them directly.
class TestView : public TRenderWidget {
public:
    using TRenderWidget::resizeGL;
    using TRenderWidget::setAutoBufferSwap;
};

// The bound that setElevation clamps to, about 1.5208 rad, 0.05 short of a right angle;
// elevationIsClamped expects it on both signs, while 1.5 lies inside and is kept.
constexpr double maxElevation = M_PI / 2 - 0.05;
// Mesa keeps its matrices in single precision, so what comes back through glGetDoublev and
// gluUnProject is exact only to about 1e-7 of its size.
constexpr double tolerance = 1e-6;

// Tolerance relative to the expected value b, with a floor of 1: for b = 20 a difference up to
// 2e-5 passes, for b = 0 or 0.5 only 1e-6. Argument order matters, so the expected value goes
// second.
bool near(double a, double b) {
    return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b));
}

// All four components are compared, so a direction with w = 0 never matches a point with w = 1.
bool samePoint(const TPoint4& a, const TPoint4& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z) && near(a.w, b.w);
}

// Twelve significant digits show x, y and z differences near the tolerance in a failure message;
// w, which is 0 or 1 in every value these tests print, uses the default format.
QString describe(const TPoint4& p) {
    return QString("(%1, %2, %3, %4)")
        .arg(p.x, 0, 'g', 12)
        .arg(p.y, 0, 'g', 12)
        .arg(p.z, 0, 'g', 12)
        .arg(p.w);
}

// Resizes before showing and checks the size once exposed, because the expected rays, viewport and
// pixels below assume the exact widget size.
void showAt(QWidget& widget, int w, int h) {
    widget.resize(w, h);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.size(), QSize(w, h));
}

} // namespace

// Lets TPoint4 and Qt::MouseButton be QTest data columns and QVariant values, which QFETCH and the
// spies' argument lists need.
Q_DECLARE_METATYPE(TPoint4)
Q_DECLARE_METATYPE(Qt::MouseButton)

class RenderWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newViewHasInitialCamera();
    void elevationIsClamped_data();
    void elevationIsClamped();
    void zoomAndAzimuthAreStoredUnchanged_data();
    void zoomAndAzimuthAreStoredUnchanged();
    void resizeSetsOrthographicProjection();
    void rayUnderPosition_data();
    void rayUnderPosition();
    void cameraChangeOutsidePaintUsesViewContext();
    void rayBeforeSetUpMatchesRayAfterIt_data();
    void rayBeforeSetUpMatchesRayAfterIt();
    void eachPaintEmitsRepaintingOnce();
    void pressEmitsButtonAndPosition_data();
    void pressEmitsButtonAndPosition();
    void releaseOfAnyButtonEmitsMouseUp_data();
    void releaseOfAnyButtonEmitsMouseUp();
    void moveEmitsPosition();
    void wheelEmitsDelta_data();
    void wheelEmitsDelta();
    void doubleClickGivesDownUpDownUp();
    void frontFacesAreBlueAndBackFacesGreen_data();
    void frontFacesAreBlueAndBackFacesGreen();
};

void RenderWidgetTest::initTestCase() {
    // For the spies on mouseDown.
    qRegisterMetaType<Qt::MouseButton>();
}

// A view never shown still reports the starting camera: zoom 1, center at the origin as a point (w
// = 1), no azimuth and no elevation.
void RenderWidgetTest::newViewHasInitialCamera() {
    TRenderWidget view;
    QCOMPARE(view.zoom(), 1.0);
    QVERIFY(samePoint(view.center(), TPoint4{0, 0, 0, 1}));
    QCOMPARE(view.azimuth(), 0.0);
    QCOMPARE(view.elevation(), 0.0);
}

void RenderWidgetTest::elevationIsClamped_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("stored");
    QTest::newRow("above the limit") << 2.0 << maxElevation;
    QTest::newRow("below the limit") << -2.0 << -maxElevation;
    QTest::newRow("inside") << 1.5 << 1.5;
    QTest::newRow("the limit itself") << maxElevation << maxElevation;
    QTest::newRow("minus the limit") << -maxElevation << -maxElevation;
}

void RenderWidgetTest::elevationIsClamped() {
    QFETCH(double, angle);
    QFETCH(double, stored);
    TRenderWidget view;
    view.setElevation(angle);
    QCOMPARE(view.elevation(), stored);
}

// The rows include 10, more than one turn of 2π ≈ 6.283, and -7.5, so the test checks that neither
// setter wraps, clamps or rejects a value; the same number goes to zoom and azimuth.
void RenderWidgetTest::zoomAndAzimuthAreStoredUnchanged_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("small") << 1e-3;
    QTest::newRow("large") << 1e3;
    QTest::newRow("past a turn") << 10.0;
    QTest::newRow("negative") << -7.5;
}

void RenderWidgetTest::zoomAndAzimuthAreStoredUnchanged() {
    QFETCH(double, value);
    TRenderWidget view;
    view.setZoom(value);
    view.setAzimuth(value);
    QCOMPARE(view.zoom(), value);
    QCOMPARE(view.azimuth(), value);
}

// Showing creates the context, then resizeGL is called directly with a size other than the
// widget's, so the matrix read back comes from that call alone. For 200 by 100 the aspect is 2,
// and the diagonal works out as 2/(1-(-1)) = 1, 2/(0.5-(-0.5)) = 2 and -2/(10-(-10)) = -0.1.
void RenderWidgetTest::resizeSetsOrthographicProjection() {
    TestView view;
    showAt(view, 300, 300);
    // glGetDoublev reads whichever context is current, so this view's must be current before the
    // direct call and the reads.
    view.makeCurrent();
    view.resizeGL(200, 100);

    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // glOrtho(-1, 1, -0.5, 0.5, -10, 10), column by column.
    const double expected[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(near(projection[i], expected[i]), qPrintable(QString("element %1").arg(i)));
    }
    // resizeGL is expected to leave the matrix mode at modelview and the viewport covering the
    // whole new size from the lower left corner.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    QCOMPARE(mode, GLint(GL_MODELVIEW));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    QCOMPARE(QRect(viewport[0], viewport[1], viewport[2], viewport[3]), QRect(0, 0, 200, 100));

    // A view without width keeps the projection it had.
    view.resizeGL(0, 100);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(near(projection[i], expected[i]), qPrintable(QString("element %1").arg(i)));
    }
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    QCOMPARE(mode, GLint(GL_MODELVIEW));
}

// The view is 200 by 100. Screen right maps to world +y and screen up to world +z, with pixel y
// growing downwards: (200, 0) is the top right corner at y = 1, z = 0.5. Every pixel's ray has the
// direction (20, 0, 0, 0), and zoom 2 halves both the origin's x (12 to 6) and the direction's
// length (20 to 10).
void RenderWidgetTest::rayUnderPosition_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<TPoint4>("origin");
    QTest::addColumn<TPoint4>("direction");
    QTest::newRow("middle") << 1.0 << QPointF(100, 50) << TPoint4{12, 0, 0, 1}
                            << TPoint4{20, 0, 0, 0};
    QTest::newRow("top right") << 1.0 << QPointF(200, 0) << TPoint4{12, 1, 0.5, 1}
                               << TPoint4{20, 0, 0, 0};
    QTest::newRow("bottom left") << 1.0 << QPointF(0, 100) << TPoint4{12, -1, -0.5, 1}
                                 << TPoint4{20, 0, 0, 0};
    QTest::newRow("zoom 2") << 2.0 << QPointF(100, 50) << TPoint4{6, 0, 0, 1}
                            << TPoint4{10, 0, 0, 0};
}

// Zoom is set after showing, and rayOrigin for the same position must agree with the origin that
// getRay fills in.
void RenderWidgetTest::rayUnderPosition() {
    QFETCH(double, zoom);
    QFETCH(QPointF, position);
    QFETCH(TPoint4, origin);
    QFETCH(TPoint4, direction);
    TRenderWidget view;
    showAt(view, 200, 100);
    view.setZoom(zoom);

    TPoint4 rayOrigin;
    TPoint4 rayDirection;
    view.getRay(position, rayOrigin, rayDirection);
    QVERIFY2(samePoint(rayOrigin, origin), qPrintable(describe(rayOrigin)));
    QVERIFY2(samePoint(rayDirection, direction), qPrintable(describe(rayDirection)));
    QVERIFY(samePoint(view.rayOrigin(position), origin));
}

// Setting the camera of one view while another view's context is current must change only the
// first view. Azimuth π/2 turns the middle ray's origin from (12, 0, 0) to (0, 12, 0) and its
// direction from +x to +y.
void RenderWidgetTest::cameraChangeOutsidePaintUsesViewContext() {
    TRenderWidget view;
    showAt(view, 200, 100);
    TRenderWidget other;
    showAt(other, 200, 100);

    // Another context is current, as it may be when a slot runs.
    other.makeCurrent();
    view.setAzimuth(M_PI / 2);
    // Made current again in case setAzimuth switched contexts, so getRay too runs with the other
    // context current.
    other.makeCurrent();
    TPoint4 origin;
    TPoint4 direction;
    view.getRay(QPointF(100, 50), origin, direction);
    QVERIFY2(samePoint(origin, TPoint4{0, 12, 0, 1}), qPrintable(describe(origin)));
    QVERIFY2(samePoint(direction, TPoint4{0, 20, 0, 0}), qPrintable(describe(direction)));

    // The other view's camera is untouched.
    other.getRay(QPointF(100, 50), origin, direction);
    // Still the initial origin (12, 0, 0), so the turn did not reach the context that was current.
    QVERIFY2(samePoint(origin, TPoint4{12, 0, 0, 1}), qPrintable(describe(origin)));
}

void RenderWidgetTest::rayBeforeSetUpMatchesRayAfterIt_data() {
    QTest::addColumn<QPointF>("position");
    QTest::newRow("middle") << QPointF(100, 50);
    QTest::newRow("top left") << QPointF(0, 0);
    QTest::newRow("bottom right") << QPointF(200, 100);
    QTest::newRow("off the middle") << QPointF(37, 81);
}

// A ray asked for before the view was ever shown must equal the one after showing, for a camera
// with every setting off its default: zoom 1.5, center (0.5, 0.5, 0), azimuth -72° and elevation
// 30°, about 0.524 rad and inside the clamp. The rows include both corners, (0, 0) and (200, 100).
void RenderWidgetTest::rayBeforeSetUpMatchesRayAfterIt() {
    QFETCH(QPointF, position);
    TRenderWidget view;
    // Only resized, never shown, so the size is known but the hidden view has not painted.
    view.resize(200, 100);
    view.setZoom(1.5);
    view.setCenter(TPoint4{0.5, 0.5, 0, 1});
    view.setAzimuth(-72 * M_PI / 180);
    view.setElevation(30 * M_PI / 180);
    TPoint4 before[2];
    view.getRay(position, before[0], before[1]);

    showAt(view, 200, 100);
    TPoint4 origin;
    TPoint4 direction;
    view.getRay(position, origin, direction);
    QVERIFY2(samePoint(before[0], origin),
             qPrintable(describe(before[0]) + " " + describe(origin)));
    QVERIFY2(samePoint(before[1], direction),
             qPrintable(describe(before[1]) + " " + describe(direction)));
}

void RenderWidgetTest::eachPaintEmitsRepaintingOnce() {
    TRenderWidget view;
    showAt(view, 200, 100);
    // Lets the paints that showing queues run before the spy exists, so it counts only the two
    // repaints; repaint paints at once, so each count is checked right after its call.
    QCoreApplication::processEvents();
    QSignalSpy spy(&view, &TRenderWidget::repainting);
    view.repaint();
    QCOMPARE(spy.count(), 1);
    view.repaint();
    QCOMPARE(spy.count(), 2);
}

void RenderWidgetTest::pressEmitsButtonAndPosition_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// The press goes to the window handle at widget point (30, 40); mouseDown carries the button first
// and the position, as a QPointF, second.
void RenderWidgetTest::pressEmitsButtonAndPosition() {
    QFETCH(Qt::MouseButton, button);
    TRenderWidget view;
    showAt(view, 200, 100);
    QSignalSpy spy(&view, &TRenderWidget::mouseDown);
    QTest::mousePress(view.windowHandle(), button, Qt::NoModifier, QPoint(30, 40));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(spy.at(0).at(1).toPointF(), QPointF(30, 40));
    // Releases the pressed button so no button stays down after the row.
    QTest::mouseRelease(view.windowHandle(), button, Qt::NoModifier, QPoint(30, 40));
}

void RenderWidgetTest::releaseOfAnyButtonEmitsMouseUp_data() {
    // Reuses the three button rows of the press test.
    pressEmitsButtonAndPosition_data();
}

// The spy is made after the press, so only the release is counted, at a position other than the
// press; mouseUp is expected once whatever the button.
void RenderWidgetTest::releaseOfAnyButtonEmitsMouseUp() {
    QFETCH(Qt::MouseButton, button);
    TRenderWidget view;
    showAt(view, 200, 100);
    QTest::mousePress(view.windowHandle(), button, Qt::NoModifier, QPoint(30, 40));
    QSignalSpy spy(&view, &TRenderWidget::mouseUp);
    QTest::mouseRelease(view.windowHandle(), button, Qt::NoModifier, QPoint(50, 60));
    QCOMPARE(spy.count(), 1);
}

void RenderWidgetTest::moveEmitsPosition() {
    TRenderWidget view;
    // Tracking is on so moves with no button held reach the view; the second move goes to the last
    // column, x = 199, of the 200 wide view.
    view.setMouseTracking(true);
    showAt(view, 200, 100);
    QSignalSpy spy(&view, &TRenderWidget::mouseMove);
    QTest::mouseMove(view.windowHandle(), QPoint(12, 34));
    QTest::mouseMove(view.windowHandle(), QPoint(199, 0));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toPointF(), QPointF(12, 34));
    QCOMPARE(spy.at(1).at(0).toPointF(), QPointF(199, 0));
}

// Each delta is the component of larger magnitude with its sign kept: (-200, 120) gives -200,
// (120, -200) gives -200, and the tie (120, -120) gives the vertical -120.
void RenderWidgetTest::wheelEmitsDelta_data() {
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("delta");
    QTest::newRow("away from the user") << QPoint(0, 120) << 120;
    QTest::newRow("towards the user") << QPoint(0, -240) << -240;
    QTest::newRow("horizontal") << QPoint(120, 0) << 120;
    QTest::newRow("horizontal back") << QPoint(-120, 0) << -120;
    // A diagonal turn counts along its dominant axis; a tie goes to the vertical one.
    QTest::newRow("mostly horizontal") << QPoint(200, 120) << 200;
    QTest::newRow("mostly horizontal, back") << QPoint(-200, 120) << -200;
    QTest::newRow("mostly vertical") << QPoint(120, -200) << -200;
    QTest::newRow("even") << QPoint(120, -120) << -120;
}

void RenderWidgetTest::wheelEmitsDelta() {
    QFETCH(QPoint, angle);
    QFETCH(int, delta);
    TRenderWidget view;
    showAt(view, 200, 100);
    QSignalSpy spy(&view, &TRenderWidget::mouseWheel);
    const QPoint position(50, 50);
    // Sent straight to the widget so the angle delta arrives exactly as given, with an empty pixel
    // delta, no buttons, no scroll phase and not inverted.
    QWheelEvent event(position, view.mapToGlobal(position), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), delta);
}

// The expected list shows that a double click yields exactly two mouseDown and two mouseUp
// signals, alternating, with no extra press for the double-click part.
void RenderWidgetTest::doubleClickGivesDownUpDownUp() {
    TRenderWidget view;
    showAt(view, 200, 100);
    QStringList events;
    connect(&view, &TRenderWidget::mouseDown,
            [&events](Qt::MouseButton, QPointF) { events << "down"; });
    connect(&view, &TRenderWidget::mouseUp, [&events]() { events << "up"; });
    QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(events, QStringList({"down", "up", "down", "up"}));
}

// A unit square in the plane x = 0 facing the eye of the initial camera, counterclockwise
// on screen when front is true, with its normal on the side its winding makes the front.
void drawSquare(bool front) {
    // Clears colour and depth first, so pixels the square misses keep the clear colour and no
    // depth left from an earlier frame hides it. The corners are (y, z) = (-0.5, -0.5), (0.5,
    // -0.5), (0.5, 0.5), (-0.5, 0.5); the back face walks them in reverse, k = 3, 2, 1, 0, and
    // flips the normal to -x.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glNormal3d(front ? 1.0 : -1.0, 0.0, 0.0);
    const double ys[] = {-0.5, 0.5, 0.5, -0.5};
    const double zs[] = {-0.5, -0.5, 0.5, 0.5};
    for (int i = 0; i < 4; ++i) {
        const int k = front ? i : 3 - i;
        glVertex3d(0.0, ys[k], zs[k]);
    }
    glEnd();
}

void RenderWidgetTest::frontFacesAreBlueAndBackFacesGreen_data() {
    QTest::addColumn<bool>("side");
    QTest::newRow("front face") << true;
    QTest::newRow("back face") << false;
}

void RenderWidgetTest::frontFacesAreBlueAndBackFacesGreen() {
    QFETCH(bool, side);
    TestView view;
    // Connected before showing, so every paint of the view, the first included, draws the square
    // the row chooses.
    connect(&view, &TRenderWidget::repainting, [side]() { drawSquare(side); });
    // The frame stays in the back buffer, where grabFrameBuffer reads it.
    view.setAutoBufferSwap(false);
    showAt(view, 200, 200);

    // Paints once more at once, so the back buffer holds this frame when it is read.
    view.repaint();
    const QImage image = view.grabFrameBuffer();
    const QColor middle = image.pixelColor(100, 100);
    const QColor corner = image.pixelColor(5, 5);
    const QString seen =
        QString("rgb(%1, %2, %3)").arg(middle.red()).arg(middle.green()).arg(middle.blue());
    // The front face must come out blue and the back green; the other of those two and red stay
    // under 16, and the corner at (5, 5), which the square does not cover, must be black.
    const int lit = side ? middle.blue() : middle.green();
    const int other = side ? middle.green() : middle.blue();
    QVERIFY2(lit > 128, qPrintable(seen));
    QVERIFY2(other < 16 && middle.red() < 16, qPrintable(seen));
    QCOMPARE(corner, QColor(Qt::black));
}

QTEST_MAIN(RenderWidgetTest)
#include "renderWidgetTest.moc"
