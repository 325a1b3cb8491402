// The main window driven as a user drives it: mouse events through the window system
// layer, keys, menu actions and the dialogs answered from inside their own event loops.
// What the view draws is read back through a recording layer over libGL.

// Mouse events go through the window system layer, which tracks the held buttons and
// delivers moves to the widget under the pointer, as real input does.
#define QTEST_QPA_MOUSE_HANDLING

#include "mainWindow.h"
#include "glTrace.h"
#include "privateDisplay.h"
#include "windowTestSupport.h"

#include <GL/glu.h>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The elevation the view stops at in either direction, as elevationIsClamped expects after every
// full-height stroke: just short of straight up or down, about 1.5208 radians.
constexpr double maximumElevation = M_PI / 2 - 0.05;
// Expected frame difference when an input must not cause a repaint.
constexpr int noRepaint = 0;

// What the window draws in each of its modes.
constexpr int hoveringFlags = DrawMesh | DrawSurface | DrawControlPoints;
// A left drag shows the net and its points but leaves the surface out.
constexpr int draggingFlags = DrawMesh | DrawControlPoints | DrawControlNet;
// A right-button rotation draws the surface alone.
constexpr int rotatingFlags = DrawSurface;
// What a page's "Show highlighted point" and "Show iso-lines" buttons add when checked.
constexpr int pageButtonFlags = DrawHighlight | DrawIsolines;
// The cyclide and the blend draw only the mesh and the surface of their parts.
constexpr int partsFlags = DrawMesh | DrawSurface;
// Zero in the dragging column of flagsOfEachMode_data: that test returns right after its rotation
// checks.
constexpr int noDrag = 0;

// QWheelEvent takes floating positions; integer pixels convert exactly.
QPointF toPointF(const QPoint& p) {
    return QPointF(p.x(), p.y());
}

// Formats a coordinate as the expected status text does: at most six significant digits with
// trailing zeros dropped, so 1.0 gives "1" and 1/3 gives "0.333333".
QString number(double value) {
    return QString::number(value, 'g', 6);
}

// The status line expected for a point, e.g. vertexText(1, 1, 0, 2) gives "Vertex position: [1, 1,
// 0], 2".
QString vertexText(double x, double y, double z, double w) {
    return QString("Vertex position: [%1, %2, %3], %4")
        .arg(number(x), number(y), number(z), number(w));
}

} // namespace

// QtTest runs each private slot as a test between init and cleanup, so every test gets a freshly
// shown window; a slot ending in _data fills the rows that the slot of the same name runs once
// each.
class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Window-level behaviour: start-up state, switching kinds, the sample count, clearing, help
    // boxes and quitting.
    void startUpState();
    void switchingKindCentresTheView_data();
    void switchingKindCentresTheView();
    void sampleCountFollowsTheBox();
    void everyKindTakesOverTheBoxCount_data();
    void everyKindTakesOverTheBoxCount();
    void clearPatchRestoresTheNet_data();
    void clearPatchRestoresTheNet();
    void clearPatchKeepsRaisedDegrees();
    void clearPatchOnSurfacesWithoutNet_data();
    void clearPatchOnSurfacesWithoutNet();
    void helpBoxes_data();
    void helpBoxes();
    void helpKeyOpensHelp();
    void quitClosesTheWindow_data();
    void quitClosesTheWindow();

    // Input on the view: hovering, left drags with and without Control, the weight dialog,
    // rotation, zoom and the draw flags of each mode.
    void hoverRepaintsOnlyOnChange();
    void statusLineShowsTheHoveredPoint();
    void leftPressOverNothingClearsTheSelection();
    void leftDragMovesInTheHorizontalPlaneKeepingTheWeight();
    void ctrlDragMovesOnlyAlongTheVertical();
    void ctrlFromTheSelectorSignals();
    void weightDialog();
    void cancelledWeightDialogChangesNothing();
    void middlePressOverNothingOpensNoDialog();
    void rightDragRotates();
    void elevationIsClamped();
    void wheelZooms_data();
    void wheelZooms();
    void flagsOfEachMode_data();
    void flagsOfEachMode();
    void highlightIsReadFromTheCurrentPage();

    // A net or kind changed while a mouse button is still held.
    void degreeLoweredDuringDragEndsTheDrag();
    void coonsDegreeLoweredDuringDrag_data();
    void coonsDegreeLoweredDuringDrag();
    void kindSwitchedDuringDragEndsTheDrag();
    void degreeLoweredDuringRotationDropsTheSelection();

private:
    // The render view owned by the window; usable only between init and cleanup.
    TRenderWidget* view() const { return window->RenderWidget; }
    // Projects a model point to pixel coordinates of the view with the GL matrices the view's
    // context currently holds.
    QPoint onScreen(double x, double y, double z) const;
    QPoint onScreen(const gltrace::Vertex& v) const { return onScreen(v.x, v.y, v.z); }
    // The view is a native window of its own: the window system hands it its events
    // directly, moves with no button held included.
    QWindow* viewWindow() const { return view()->windowHandle(); }
    // Sent to the view's native window rather than the widget, so the window system layer records
    // the held button and later moves carry it.
    void press(Qt::MouseButton button, const QPoint& at) {
        QTest::mousePress(viewWindow(), button, Qt::NoModifier, at);
    }
    void release(Qt::MouseButton button, const QPoint& at) {
        QTest::mouseRelease(viewWindow(), button, Qt::NoModifier, at);
    }
    // No button argument: the held buttons come from what press and release recorded in the window
    // system layer.
    void move(const QPoint& to) { QTest::mouseMove(viewWindow(), to); }
    void wheel(int delta);
    // The member hides the free function of the same name, so the global one is reached with the
    // scope operator.
    void selectKind(TPatchKind kind) { ::selectKind(*window, kind); }
    // Shortcuts reach only the active window; without a window manager the test says which.
    void activate() {
        // Needed before key tests: QTest::keySequence delivers to the widget, but shortcuts fire
        // only for the active window.
        QApplication::setActiveWindow(window.get());
        QVERIFY(window->isActiveWindow());
    }
    // Runs the action on the next modal dialog of that class, from inside its event loop.
    template <typename Dialog> void whenDialogOpens(std::function<void(Dialog*)> action);
    // The point with the given weight typed into the weight dialog.
    void enterWeight(const QPoint& at, double weight, double* startValue = nullptr);
    // The drawn control point nearest to the middle of the view, on screen.
    QPoint someControlPoint() const;
    // Frames drawn since count was read, e.g. count 40 and now 41 gives 1.
    int framesSince(int count) const { return gltrace::frameCount() - count; }
    // Empty when the status bar shows no message.
    QString status() const { return window->StatusBar->currentMessage(); }

    // Owned by the fixture; cleanup resets it, which deletes the window.
    std::unique_ptr<TMainWindow> window;
    // Polls for a modal dialog; each whenDialogOpens replaces it and cleanup deletes it.
    QTimer* dialogWatch = nullptr;
};

// shownWindow, from the test support, builds and shows the window.
void TMainWindowTest::init() {
    window = shownWindow();
    QVERIFY(window);
    // Let the first paints settle so that each test counts only its own repaints.
    QTest::qWait(50);
    // A positive count shows that the view really drew through the recording layer.
    QVERIFY(gltrace::frameCount() > 0);
    // Without its own native window the view would give press, release and move no target.
    QVERIFY(viewWindow());
    // The window system drops a move to where the pointer already is: start each test
    // from a corner of the view, away from every surface.
    move(QPoint(1, 1));
}

// The watch goes before the window, so a timer still waiting for a dialog that never opened cannot
// fire while or after the window is destroyed.
void TMainWindowTest::cleanup() {
    delete dialogWatch;
    dialogWatch = nullptr;
    window.reset();
}

// The view's context must be current, or the glGet calls would read another context's state.
QPoint TMainWindowTest::onScreen(double x, double y, double z) const {
    view()->makeCurrent();
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    // The depth wz is not used; only the two window coordinates matter. qRound then picks the
    // nearest pixel, e.g. wy 299.6 in a 400-high view gives y 100.
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
    // The view reads window y as height − y.
    return QPoint(qRound(wx), qRound(view()->height() - wy));
}

// Sent straight to the widget with sendEvent, not through the window system layer, always at the
// centre of the view; 120 is one notch.
void TMainWindowTest::wheel(int delta) {
    const QPoint at = view()->rect().center();
    // Arguments: local and global position, no pixel delta, the angle delta on the vertical axis
    // only, no buttons or modifiers, no scroll phase, not inverted.
    QWheelEvent event(toPointF(at), toPointF(view()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &event);
}

// A modal dialog's own event loop keeps the call that opened it from returning, so the test cannot
// answer it afterwards; a 10 ms timer polls the active modal widget from inside that loop. Must be
// armed before the step that opens the dialog.
template <typename Dialog>
void TMainWindowTest::whenDialogOpens(std::function<void(Dialog*)> action) {
    delete dialogWatch;
    dialogWatch = new QTimer;
    QObject::connect(dialogWatch, &QTimer::timeout, [this, action] {
        // Null when no modal widget is active or it is of another class; the timer then keeps
        // polling.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action, so the action runs only once even if another nested loop
            // keeps the timer ticking.
            dialogWatch->stop();
            action(dialog);
        }
    });
    dialogWatch->start(10);
}

// The middle click opens the weight dialog for the point under at. The value is read before the
// new weight is set, and all of it happens before press returns, so the caller's startValue is
// still alive.
void TMainWindowTest::enterWeight(const QPoint& at, double weight, double* startValue) {
    whenDialogOpens<QInputDialog>([=](QInputDialog* dialog) {
        if (startValue)
            *startValue = dialog->doubleValue();
        dialog->setDoubleValue(weight);
        dialog->accept();
    });
    press(Qt::MiddleButton, at);
    release(Qt::MiddleButton, at);
}

// Control points of the last recorded frame, projected; of those inside the view the one with the
// smallest Manhattan distance to the centre wins, e.g. an offset of (3, 4) counts 7. Returns (−1,
// −1) when none is inside, which callers check through x ≥ 0.
QPoint TMainWindowTest::someControlPoint() const {
    const QPoint middle = view()->rect().center();
    QPoint best(-1, -1);
    for (const gltrace::Vertex& v : gltrace::controlPoints(gltrace::lastFrame())) {
        const QPoint p = onScreen(v);
        // A negative x means no point has been kept yet.
        if (view()->rect().contains(p) &&
            (best.x() < 0 || (p - middle).manhattanLength() < (best - middle).manhattanLength()))
            best = p;
    }
    return best;
}

// ---- The window ----------------------------------------------------------------------

void TMainWindowTest::startUpState() {
    QCOMPARE(window->PatchComboBox->currentIndex(), 0);
    QCOMPARE(window->PatchComboBox->currentText(), QString::fromUtf8("Bézier patch"));
    QCOMPARE(window->StackedWidget->currentWidget(), window->BezierPage);
    QCOMPARE(window->SamplesSpinBox->value(), 20);
    // QCOMPARE on doubles allows a small relative error, so these alone would also pass for nearby
    // values.
    QCOMPARE(view()->azimuth(), -1.2566370614359172);
    QCOMPARE(view()->elevation(), 0.5235987755982988);
    // To the last bit: the doubles nearest to −2π/5 and π/6.
    QVERIFY(view()->azimuth() == -1.2566370614359172);
    QVERIFY(view()->elevation() == 0.5235987755982988);
    QCOMPARE(view()->zoom(), 1.0);
    const TPoint4 centre = view()->center();
    QCOMPARE(centre.x, 0.5);
    QCOMPARE(centre.y, 0.5);
    QCOMPARE(centre.z, 0.0);
    QVERIFY(view()->hasMouseTracking());
    // The whole list of the platform's standard bindings, not just the first key.
    QCOMPARE(window->QuitAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    QCOMPARE(window->HelpAction->shortcuts(),
             QKeySequence::keyBindings(QKeySequence::HelpContents));
    QVERIFY(status().isEmpty());
    // The first frame shows the default Bézier patch: its 3 × 3 net, nothing selected.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
    QCOMPARE(gltrace::controlPoints(gltrace::lastFrame()).size(), std::size_t(9));
    QVERIFY(gltrace::selectedPoints(gltrace::lastFrame()).empty());
}

// The centre coordinate expected in x and y for each kind: the cyclide and the cylinder-plane
// centre on the origin, the others at 0.5.
void TMainWindowTest::switchingKindCentresTheView_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::addColumn<double>("centre");
    QTest::newRow("NURBS patch") << TPatchKind::Nurbs << 0.5;
    QTest::newRow("Bézier triangle") << TPatchKind::Triangle << 0.5;
    QTest::newRow("cyclide") << TPatchKind::Cyclide << 0.0;
    QTest::newRow("cylinder-plane") << TPatchKind::CylinderPlane << 0.0;
    QTest::newRow("Coons patch") << TPatchKind::Coons << 0.5;
}

// Zoom and angles are set away from their defaults first, to show that a switch recentres the view
// but keeps them, with exactly one repaint.
void TMainWindowTest::switchingKindCentresTheView() {
    QFETCH(TPatchKind, kind);
    QFETCH(double, centre);
    view()->setZoom(2.0);
    view()->setAzimuth(0.25);
    view()->setElevation(-0.5);
    const int frames = gltrace::frameCount();
    selectKind(kind);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(window->StackedWidget->currentIndex(), patchKindIndex(kind));
    QCOMPARE(view()->center().x, centre);
    QCOMPARE(view()->center().y, centre);
    QCOMPARE(view()->center().z, 0.0);
    QCOMPARE(view()->zoom(), 2.0);
    QCOMPARE(view()->azimuth(), 0.25);
    QCOMPARE(view()->elevation(), -0.5);

    // Switching back brings the centre back to 0.5.
    selectKind(TPatchKind::Bezier);
    QCOMPARE(view()->center().x, 0.5);
    QCOMPARE(view()->center().y, 0.5);
}

// The longest strip of the mesh equals the sample count; lastFrame is read right after each
// change, so the box repaints at once, and switching kinds keeps the count.
void TMainWindowTest::sampleCountFollowsTheBox() {
    window->SamplesSpinBox->setValue(30);
    QCOMPARE(gltrace::longestMeshStrip(gltrace::lastFrame()), 30);
    selectKind(TPatchKind::Nurbs);
    QCOMPARE(gltrace::longestMeshStrip(gltrace::lastFrame()), 30);
    window->SamplesSpinBox->setValue(10);
    QCOMPARE(gltrace::longestMeshStrip(gltrace::lastFrame()), 10);
    selectKind(TPatchKind::Bezier);
    QCOMPARE(gltrace::longestMeshStrip(gltrace::lastFrame()), 10);
}

void TMainWindowTest::everyKindTakesOverTheBoxCount_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::newRow("Bézier triangle") << TPatchKind::Triangle;
    QTest::newRow("cyclide") << TPatchKind::Cyclide;
    QTest::newRow("cylinder-plane") << TPatchKind::CylinderPlane;
    QTest::newRow("Coons patch") << TPatchKind::Coons;
}

// A kind takes over the count that the box shows when it is chosen.
void TMainWindowTest::everyKindTakesOverTheBoxCount() {
    QFETCH(TPatchKind, kind);
    // 7 differs from the default 20, so a kind that kept its own count would show it.
    window->SamplesSpinBox->setValue(7);
    selectKind(kind);
    QCOMPARE(gltrace::longestMeshStrip(gltrace::lastFrame()), 7);
    QCOMPARE(window->SamplesSpinBox->value(), 7);
}

// The kinds that have a control net; the two without one are tested separately.
void TMainWindowTest::clearPatchRestoresTheNet_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::newRow("Bézier patch") << TPatchKind::Bezier;
    QTest::newRow("NURBS patch") << TPatchKind::Nurbs;
    QTest::newRow("Bézier triangle") << TPatchKind::Triangle;
    QTest::newRow("Coons patch") << TPatchKind::Coons;
}

// A control point is dragged by (40, 30); clearing must then put every point back exactly, in the
// same order, with one repaint and an empty status line.
void TMainWindowTest::clearPatchRestoresTheNet() {
    QFETCH(TPatchKind, kind);
    selectKind(kind);
    const std::vector<gltrace::Vertex> original = gltrace::controlPoints(gltrace::lastFrame());
    const QPoint point = someControlPoint();
    QVERIFY(point.x() >= 0);
    move(point);
    press(Qt::LeftButton, point);
    move(point + QPoint(40, 30));
    release(Qt::LeftButton, point + QPoint(40, 30));
    // A further move after the release lets the hover find the moved point under the pointer and
    // write the status line that the clear must empty.
    move(point + QPoint(40, 30));
    QVERIFY(!status().isEmpty());
    // A drag moves a point; it adds or removes none.
    QVERIFY(gltrace::controlPoints(gltrace::lastFrame()).size() == original.size());

    const int frames = gltrace::frameCount();
    window->ClearPatchAction->trigger();
    QCOMPARE(framesSince(frames), 1);
    QVERIFY(status().isEmpty());
    const std::vector<gltrace::Vertex> cleared = gltrace::controlPoints(gltrace::lastFrame());
    QCOMPARE(cleared.size(), original.size());
    for (std::size_t i = 0; i < cleared.size(); ++i) {
        QCOMPARE(cleared[i].x, original[i].x);
        QCOMPARE(cleared[i].y, original[i].y);
        QCOMPARE(cleared[i].z, original[i].z);
    }
}

// The Bézier degree in u goes from 2 to 3 and the corner is dragged; clearing must rebuild the
// flat net at the raised degree, not at the default one.
void TMainWindowTest::clearPatchKeepsRaisedDegrees() {
    window->BezierDegreeUSpinBox->setValue(3);
    const QPoint corner = onScreen(1, 1, 0);
    press(Qt::LeftButton, corner);
    move(corner + QPoint(0, 40));
    release(Qt::LeftButton, corner + QPoint(0, 40));

    window->ClearPatchAction->trigger();
    QCOMPARE(window->BezierDegreeUSpinBox->value(), 3);
    QCOMPARE(window->BezierDegreeVSpinBox->value(), 2);
    // The flat default net of degrees 3 and 2: point (i, j) at (i / 3, j / 2, 0).
    const std::vector<gltrace::Vertex> net = gltrace::controlPoints(gltrace::lastFrame());
    QCOMPARE(net.size(), std::size_t(12));
    for (std::size_t k = 0; k < net.size(); ++k) {
        // Rows of four run along u: k % 4 is i and k / 4 is j, e.g. k = 7 gives (3 / 3, 1 / 2, 0)
        // = (1, 0.5, 0).
        QCOMPARE(net[k].x, double(k % 4) / 3);
        QCOMPARE(net[k].y, double(k / 4) / 2);
        QCOMPARE(net[k].z, 0.0);
    }
}

// Surfaces without a control net: clearing still repaints once and empties the status line, and
// the geometry stays the same.
void TMainWindowTest::clearPatchOnSurfacesWithoutNet_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::newRow("cyclide") << TPatchKind::Cyclide;
    QTest::newRow("cylinder-plane") << TPatchKind::CylinderPlane;
}

void TMainWindowTest::clearPatchOnSurfacesWithoutNet() {
    QFETCH(TPatchKind, kind);
    selectKind(kind);
    // Kept by value: it must still hold the earlier frame after the clear has drawn a new one.
    const gltrace::Frame before = gltrace::lastFrame();
    // A planted message makes the clearing of the status line observable.
    window->StatusBar->showMessage("left over", 0);
    const int frames = gltrace::frameCount();
    window->ClearPatchAction->trigger();
    QCOMPARE(framesSince(frames), 1);
    QVERIFY(status().isEmpty());
    const gltrace::Frame& after = gltrace::lastFrame();
    QCOMPARE(after.primitives.size(), before.primitives.size());
    for (std::size_t i = 0; i < after.primitives.size(); ++i) {
        const auto& a = after.primitives[i].vertices;
        const auto& b = before.primitives[i].vertices;
        QCOMPARE(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            QVERIFY(a[k].x == b[k].x && a[k].y == b[k].y && a[k].z == b[k].z);
    }
}

// Rows: the object name of the action, the expected title and the expected text. The About text is
// only checked as a prefix, and the About Qt text, an empty prefix, not at all.
void TMainWindowTest::helpBoxes_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("Help") << "HelpAction"
                          << "Help"
                          << "Controls:\n"
                             "LMB - move vertex in xy-plane\n"
                             "Ctrl + LMB - move vertex in z-plane\n"
                             "RMB - rotate view\n"
                             "MMB - modify vertex weight\n"
                             "MWheel - zoom";
    QTest::newRow("About") << "AboutAction"
                           << "About Tessaline (2)"
                           << "Velmora - Sample application for class \"Tessaline (2)\"\n";
    QTest::newRow("About Qt") << "AboutQtAction"
                              << "About Qt"
                              << "";
}

// The watch is armed before the trigger; trigger returns only once the box is closed, so both
// strings are set before the checks.
void TMainWindowTest::helpBoxes() {
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QString shownTitle;
    QString shownText;
    whenDialogOpens<QMessageBox>([&](QMessageBox* box) {
        shownTitle = box->windowTitle();
        shownText = box->text();
        box->accept();
    });
    // The action is looked up by its object name among the window's children.
    window->findChild<QAction*>(action)->trigger();
    QCOMPARE(shownTitle, title);
    if (action == "HelpAction")
        QCOMPARE(shownText, text);
    else
        QVERIFY(shownText.startsWith(text));
    // Five parts after splitting mean exactly four line breaks in the text.
    if (action == "AboutAction")
        QCOMPARE(shownText.split('\n').size(), 5);
}

void TMainWindowTest::helpKeyOpensHelp() {
    activate();
    QString shownTitle;
    whenDialogOpens<QMessageBox>([&](QMessageBox* box) {
        shownTitle = box->windowTitle();
        box->accept();
    });
    // value(0) is an empty sequence when the platform has no Help binding.
    const QKeySequence key = QKeySequence::keyBindings(QKeySequence::HelpContents).value(0);
    QVERIFY(!key.isEmpty());
    QTest::keySequence(window.get(), key);
    // QTRY_COMPARE keeps processing events until the title arrives or its timeout passes.
    QTRY_COMPARE(shownTitle, QString("Help"));
}

// Quit is tried both from the menu action and from the platform's standard key.
void TMainWindowTest::quitClosesTheWindow_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu") << false;
    QTest::newRow("key") << true;
}

void TMainWindowTest::quitClosesTheWindow() {
    QFETCH(bool, byKey);
    const QKeySequence key = QKeySequence::keyBindings(QKeySequence::Quit).value(0);
    if (byKey && key.isEmpty())
        QSKIP("the platform has no standard Quit key");
    if (byKey) {
        activate();
        QTest::keySequence(window.get(), key);
    } else {
        window->QuitAction->trigger();
    }
    // Only hiding is checked; the window itself is still owned by the fixture.
    QVERIFY(!window->isVisible());
}

// ---- The view ------------------------------------------------------------------------

void TMainWindowTest::hoverRepaintsOnlyOnChange() {
    // The points of the default 3 × 3 net lie at multiples of 0.5, so (0.25, 0.25) is over no
    // point.
    const QPoint middle = onScreen(0.5, 0.5, 0);
    const QPoint corner = onScreen(1, 1, 0);
    const QPoint empty = onScreen(0.25, 0.25, 0);

    int frames = gltrace::frameCount();
    // Moving onto nothing while nothing is selected changes nothing, so nothing repaints.
    move(empty);
    QCOMPARE(framesSince(frames), noRepaint);
    move(middle);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame()).size(), std::size_t(1));
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame())[0].x, 0.5);

    frames = gltrace::frameCount();
    move(middle + QPoint(1, 1)); // still within the tolerance of the same point
    QCOMPARE(framesSince(frames), noRepaint);
    move(corner);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame())[0].x, 1.0);
    move(empty);
    // Leaving the corner for empty space clears the selection: a second repaint.
    QCOMPARE(framesSince(frames), 2);
    QVERIFY(gltrace::selectedPoints(gltrace::lastFrame()).empty());
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
}

// (0.5, 0, 0) is an edge point of the default net, with weight 1.
void TMainWindowTest::statusLineShowsTheHoveredPoint() {
    move(onScreen(0.5, 0, 0));
    QCOMPARE(status(), QString("Vertex position: [0.5, 0, 0], 1"));
    move(onScreen(0.25, 0.25, 0));
    QVERIFY(status().isEmpty());
    // Over nothing the line is cleared on every move, whatever wrote it.
    window->StatusBar->showMessage("left over", 0);
    move(onScreen(0.25, 0.3, 0));
    QVERIFY(status().isEmpty());
}

// The hover selects the corner and writes its status line.
void TMainWindowTest::leftPressOverNothingClearsTheSelection() {
    const QPoint corner = onScreen(1, 1, 0);
    move(corner);
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame()).size(), std::size_t(1));
    const QString shown = status();
    QVERIFY(!shown.isEmpty());
    // Zooming moves the corner away from the resting pointer; only a pick notices.
    wheel(120);
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame()).size(), std::size_t(1));

    const int frames = gltrace::frameCount();
    // The press picks afresh, finds nothing under the pointer and clears the selection with one
    // repaint, but leaves the status line as the hover wrote it.
    press(Qt::LeftButton, corner);
    QCOMPARE(framesSince(frames), 1);
    QVERIFY(gltrace::selectedPoints(gltrace::lastFrame()).empty());
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
    QCOMPARE(status(), shown);
    release(Qt::LeftButton, corner);
}

void TMainWindowTest::leftDragMovesInTheHorizontalPlaneKeepingTheWeight() {
    const QPoint corner = onScreen(1, 1, 0);
    enterWeight(corner, 2); // stored (2, 2, 0, 2): position (1, 1, 0), weight 2
    QCOMPARE(status(), QString("Vertex position: [1, 1, 0], 2"));

    // An arbitrary offset in both directions.
    const QPoint target = corner + QPoint(-37, 23);
    press(Qt::LeftButton, corner);
    // The press over a point switches to the dragging flags at once, before any move.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), draggingFlags);
    const int frames = gltrace::frameCount();
    move(target);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), draggingFlags);
    const std::vector<gltrace::Vertex> selected = gltrace::selectedPoints(gltrace::lastFrame());
    QCOMPARE(selected.size(), std::size_t(1));
    const gltrace::Vertex moved = selected[0];
    QCOMPARE(moved.z, 0.0);
    // The moved point projects back exactly onto the pointer's pixel.
    QCOMPARE(onScreen(moved), target);
    // The weight stays 2 throughout the drag.
    QCOMPARE(status(), vertexText(moved.x, moved.y, moved.z, 2));

    release(Qt::LeftButton, target);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
    QVERIFY(gltrace::selectedPoints(gltrace::lastFrame()).empty());
    // The release leaves the line as the last move wrote it.
    QCOMPARE(status(), vertexText(moved.x, moved.y, moved.z, 2));
}

void TMainWindowTest::ctrlDragMovesOnlyAlongTheVertical() {
    const QPoint corner = onScreen(1, 1, 0);
    enterWeight(corner, 2);
    // The mouse events carry no modifier, so vertical mode must come from this key press alone.
    QTest::keyPress(window.get(), Qt::Key_Control);
    press(Qt::LeftButton, corner);
    move(corner + QPoint(25, -40));
    const gltrace::Vertex raised = gltrace::selectedPoints(gltrace::lastFrame()).at(0);
    QCOMPARE(raised.x, 1.0);
    QCOMPARE(raised.y, 1.0);
    // 40 pixels upward must raise the point noticeably.
    QVERIFY(raised.z > 0.05);
    QCOMPARE(status(), vertexText(1, 1, raised.z, 2));
    // Straight up on screen the point follows the pointer.
    QVERIFY(qAbs(onScreen(raised).y() - (corner.y() - 40)) <= 1);
    release(Qt::LeftButton, corner + QPoint(25, -40));

    // Without Control the drag is horizontal again, at the new height.
    QTest::keyRelease(window.get(), Qt::Key_Control);
    const QPoint at = onScreen(raised);
    press(Qt::LeftButton, at);
    move(at + QPoint(0, 30));
    const gltrace::Vertex slid = gltrace::selectedPoints(gltrace::lastFrame()).at(0);
    // After Control is released the drag keeps the new height and moves in x and y again.
    QCOMPARE(slid.z, raised.z);
    QVERIFY(slid.x != 1.0 || slid.y != 1.0);
    release(Qt::LeftButton, at + QPoint(0, 30));
}

// Control pressed on the kind selector instead of the window must still make the drag vertical.
void TMainWindowTest::ctrlFromTheSelectorSignals() {
    const QPoint middle = onScreen(0.5, 0.5, 0);
    QTest::keyPress(window->PatchComboBox, Qt::Key_Control);
    press(Qt::LeftButton, middle);
    move(middle + QPoint(30, -30));
    const gltrace::Vertex raised = gltrace::selectedPoints(gltrace::lastFrame()).at(0);
    QCOMPARE(raised.x, 0.5);
    QCOMPARE(raised.y, 0.5);
    QVERIFY(raised.z > 0);
    release(Qt::LeftButton, middle + QPoint(30, -30));

    QTest::keyRelease(window->PatchComboBox, Qt::Key_Control);
    const QPoint at = onScreen(raised);
    press(Qt::LeftButton, at);
    move(at + QPoint(30, 0));
    QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame()).at(0).z, raised.z);
    release(Qt::LeftButton, at + QPoint(30, 0));
}

void TMainWindowTest::weightDialog() {
    const QPoint point = onScreen(1, 0, 0); // stored (1, 0, 0, 1)
    QString title;
    QString label;
    int decimals = 0;
    // Every starting value differs from what the dialog should report, so a dialog that never
    // opened fails each check.
    double minimum = -1;
    double maximum = 0;
    double start = -1;
    whenDialogOpens<QInputDialog>([&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        decimals = dialog->doubleDecimals();
        minimum = dialog->doubleMinimum();
        maximum = dialog->doubleMaximum();
        start = dialog->doubleValue();
        dialog->setDoubleValue(2);
        dialog->accept();
    });
    // The hover comes first, so the point under the pointer is the one the middle press picks.
    move(point);
    press(Qt::MiddleButton, point);
    release(Qt::MiddleButton, point);
    QCOMPARE(title, QString("Enter control vertex' weight"));
    QCOMPARE(label, QString("Weight"));
    QCOMPARE(decimals, 15);
    QCOMPARE(minimum, 0.0);
    QCOMPARE(maximum, std::numeric_limits<double>::max());
    QCOMPARE(start, 1.0);
    // (2, 0, 0, 2): the position stays, the weight is 2.
    QCOMPARE(status(), QString("Vertex position: [1, 0, 0], 2"));

    // Weight 0 sends the point to infinity in the direction of its position: (1, 0, 0, 0).
    enterWeight(point, 0, &start);
    QCOMPARE(start, 2.0);
    QCOMPARE(status(), QString("Vertex position: [1, 0, 0], 0"));

    // A point at infinity stays there, its direction scaled by the weight: (3, 0, 0, 0).
    const int frames = gltrace::frameCount();
    enterWeight(point, 3, &start);
    // The dialog starts from the stored weight 0 of the previous edit.
    QCOMPARE(start, 0.0);
    // At least one repaint; the edit may cause more than one.
    QVERIFY(framesSince(frames) >= 1);
    bool found = false;
    for (const gltrace::Vertex& v : gltrace::controlPoints(gltrace::lastFrame()))
        found = found || (v.x == 3.0 && v.y == 0.0 && v.z == 0.0);
    QVERIFY(found);
    // The point has left the cursor: the move after the edit picks nothing there.
    QVERIFY(status().isEmpty());
}

// A value is typed and then rejected: the point, the status line and the net must all stay
// unchanged.
void TMainWindowTest::cancelledWeightDialogChangesNothing() {
    const QPoint point = onScreen(0.5, 1, 0);
    move(point);
    const QString before = status();
    const std::vector<gltrace::Vertex> net = gltrace::controlPoints(gltrace::lastFrame());
    whenDialogOpens<QInputDialog>([](QInputDialog* dialog) {
        dialog->setDoubleValue(5);
        dialog->reject();
    });
    const int frames = gltrace::frameCount();
    press(Qt::MiddleButton, point);
    // The press repaints even though the dialog is cancelled.
    QVERIFY(framesSince(frames) >= 1);
    release(Qt::MiddleButton, point);
    QCOMPARE(status(), before);
    // One pixel over, since the window system drops a move to where the pointer already is; the
    // hover then shows the point again with weight 1.
    move(point + QPoint(1, 0));
    QCOMPARE(status(), QString("Vertex position: [0.5, 1, 0], 1"));
    const std::vector<gltrace::Vertex> after = gltrace::controlPoints(gltrace::lastFrame());
    QCOMPARE(after.size(), net.size());
    for (std::size_t i = 0; i < net.size(); ++i)
        QVERIFY(after[i].x == net[i].x && after[i].y == net[i].y && after[i].z == net[i].z);
}

// Over empty space the press repaints once and opens no dialog; the 30 ms wait lets the 10 ms
// watch poll several times.
void TMainWindowTest::middlePressOverNothingOpensNoDialog() {
    bool opened = false;
    whenDialogOpens<QInputDialog>([&](QInputDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    const int frames = gltrace::frameCount();
    press(Qt::MiddleButton, onScreen(0.25, 0.25, 0));
    QCOMPARE(framesSince(frames), 1);
    release(Qt::MiddleButton, onScreen(0.25, 0.25, 0));
    QTest::qWait(30);
    QVERIFY(!opened);
}

void TMainWindowTest::rightDragRotates() {
    const QPoint start = view()->rect().center();
    const double azimuth = view()->azimuth();
    const double elevation = view()->elevation();
    move(start);
    const int frames = gltrace::frameCount();
    // A right press alone neither repaints nor turns the view.
    press(Qt::RightButton, start);
    QCOMPARE(framesSince(frames), noRepaint);
    QCOMPARE(view()->azimuth(), azimuth);

    const QPoint to = start + QPoint(40, 12);
    move(to);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), rotatingFlags);
    const double pi = 3.141592653589793;
    // A quarter degree per pixel, azimuth falling as the pointer goes right: 40 pixels right turn
    // by −10°, about −0.1745 rad, and 12 pixels down add 3°, about 0.0524 rad.
    QCOMPARE(view()->azimuth(), azimuth + (start.x() - to.x()) * pi / 180 * 0.25);
    QCOMPARE(view()->elevation(), elevation + (to.y() - start.y()) * pi / 180 * 0.25);
    // Each step turns by the travel since the previous one.
    move(to + QPoint(-4, 0));
    // 4 pixels back to the left add another degree.
    QCOMPARE(view()->azimuth(),
             azimuth + (start.x() - to.x()) * pi / 180 * 0.25 + 4 * pi / 180 * 0.25);

    // After the release the hovering flags return.
    release(Qt::RightButton, to);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
}

void TMainWindowTest::elevationIsClamped() {
    // Every full-height stroke turns by more than the whole allowed range.
    const QPoint top(view()->width() / 2, 5);
    const QPoint bottom(view()->width() / 2, view()->height() - 5);
    // (height − 10) quarter degrees must exceed 90°, which needs a view taller than 370 pixels.
    QVERIFY((bottom.y() - top.y()) * 0.25 > 90);
    // Three strokes in a row show that the limit holds at the edge and nothing builds up past it.
    for (int stroke = 0; stroke < 3; ++stroke) {
        press(Qt::RightButton, top);
        move(bottom);
        release(Qt::RightButton, bottom);
        QCOMPARE(view()->elevation(), maximumElevation);
    }
    // Upward strokes lower the elevation to the opposite limit.
    for (int stroke = 0; stroke < 3; ++stroke) {
        press(Qt::RightButton, bottom);
        move(top);
        release(Qt::RightButton, top);
        QCOMPARE(view()->elevation(), -maximumElevation);
    }
}

// Each notch away from the user multiplies the zoom by 1.1; a turn towards the user, and also a
// zero delta, divides it by 1.1.
void TMainWindowTest::wheelZooms_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    QTest::newRow("away from the user") << 120 << 1.1;
    QTest::newRow("towards the user") << -120 << 0.9090909090909091;
    QTest::newRow("no turn") << 0 << 0.9090909090909091;
}

void TMainWindowTest::wheelZooms() {
    QFETCH(int, delta);
    QFETCH(double, factor);
    // Starting from 3, two notches away give 3 × 1.1 × 1.1 = 3.63.
    view()->setZoom(3.0);
    const int frames = gltrace::frameCount();
    wheel(delta);
    QCOMPARE(framesSince(frames), 1);
    QCOMPARE(view()->zoom(), 3.0 * factor);
    QVERIFY(view()->zoom() == 3.0 * factor); // to the last bit
    wheel(delta);
    QCOMPARE(view()->zoom(), 3.0 * factor * factor);
}

void TMainWindowTest::flagsOfEachMode_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::addColumn<int>("hovering");
    QTest::addColumn<int>("rotating");
    QTest::addColumn<int>("dragging"); // noDrag: the kind has no control point to drag
    // Each page's highlight and iso-line buttons are checked; only the current page's count.
    QTest::newRow("Bézier patch") << TPatchKind::Bezier << (hoveringFlags | pageButtonFlags)
                                  << (rotatingFlags | pageButtonFlags) << draggingFlags;
    QTest::newRow("NURBS patch") << TPatchKind::Nurbs << (hoveringFlags | pageButtonFlags)
                                 << (rotatingFlags | pageButtonFlags) << draggingFlags;
    QTest::newRow("Bézier triangle") << TPatchKind::Triangle << (hoveringFlags | pageButtonFlags)
                                     << (rotatingFlags | pageButtonFlags) << draggingFlags;
    QTest::newRow("Coons patch") << TPatchKind::Coons << hoveringFlags << rotatingFlags
                                 << draggingFlags;
    // These two draw only the mesh and the surface of their parts.
    QTest::newRow("cyclide") << TPatchKind::Cyclide << partsFlags << rotatingFlags << noDrag;
    QTest::newRow("cylinder-plane")
        << TPatchKind::CylinderPlane << partsFlags << rotatingFlags << noDrag;
}

void TMainWindowTest::flagsOfEachMode() {
    QFETCH(TPatchKind, kind);
    QFETCH(int, hovering);
    QFETCH(int, rotating);
    QFETCH(int, dragging);
    selectKind(kind);
    // All six page buttons are checked, Bézier, NURBS and triangle alike.
    for (QPushButton* button :
         {window->BezierShowHighlightButton, window->BezierIsolinesButton,
          window->NurbsShowHighlightButton, window->NurbsIsolinesButton,
          window->TriangleShowHighlightButton, window->TriangleIsolinesButton})
        button->setChecked(true);
    // repaint draws at once, so lastFrame holds the new flags.
    view()->repaint();
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hovering);

    const QPoint middle = view()->rect().center();
    // A 3-pixel right drag is enough to enter rotation.
    press(Qt::RightButton, middle);
    move(middle + QPoint(3, 0));
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), rotating);
    release(Qt::RightButton, middle + QPoint(3, 0));
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hovering);

    if (dragging == noDrag)
        return;
    const QPoint point = someControlPoint();
    QVERIFY(point.x() >= 0);
    press(Qt::LeftButton, point);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), dragging);
    move(point + QPoint(5, 5));
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), dragging);
    // A right press while dragging leaves the drag in charge.
    press(Qt::RightButton, point + QPoint(5, 5));
    move(point + QPoint(9, 5));
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), dragging);
    release(Qt::RightButton, point + QPoint(9, 5));
    // Releasing the right button while the left is still held already brings the hovering flags
    // back.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hovering);
    release(Qt::LeftButton, point + QPoint(9, 5));
}

// The highlight must appear where the Bézier page's boxes place it: x 0.25, y 0.75.
void TMainWindowTest::highlightIsReadFromTheCurrentPage() {
    window->BezierHighlightUSpinBox->setValue(0.25);
    window->BezierHighlightVSpinBox->setValue(0.75);
    window->BezierShowHighlightButton->setChecked(true);
    view()->repaint();
    const std::vector<gltrace::Vertex> shown = gltrace::highlightPoints(gltrace::lastFrame());
    QCOMPARE(shown.size(), std::size_t(1));
    QCOMPARE(shown[0].x, 0.25);
    QCOMPARE(shown[0].y, 0.75);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags | DrawHighlight);

    // The NURBS page's own buttons are unchecked: nothing of the Bézier page shows there.
    selectKind(TPatchKind::Nurbs);
    // The switch repaints without the Bézier page's highlight.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
    window->NurbsIsolinesButton->setChecked(true);
    view()->repaint();
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags | DrawIsolines);
}

// ---- A net or kind replaced under the selection ---------------------------------------

void TMainWindowTest::degreeLoweredDuringDragEndsTheDrag() {
    // Point (2, 2) of the 3 × 3 net is index 8; with degree 1 in u the net has 6 points.
    const QPoint corner = onScreen(1, 1, 0);
    move(corner);
    press(Qt::LeftButton, corner);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), draggingFlags);
    window->BezierDegreeUSpinBox->setFocus();
    // One Down lowers the degree in u from 2 to 1 while the left button is still held.
    QTest::keyClick(window->BezierDegreeUSpinBox, Qt::Key_Down);
    QCOMPARE(window->BezierDegreeUSpinBox->value(), 1);
    // Degrees 1 and 2 give 2 × 3 = 6 points.
    QCOMPARE(gltrace::controlPoints(gltrace::lastFrame()).size(), std::size_t(6));

    move(corner + QPoint(10, 10));
    // The drag is over: the move hovered instead, and the corner of the new net is there.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), hoveringFlags);
    // The corner of the new net is still at (1, 1, 0), with weight 1.
    move(corner);
    QCOMPARE(status(), QString("Vertex position: [1, 1, 0], 1"));
    release(Qt::LeftButton, corner);
    // The release changes nothing in the new net.
    QCOMPARE(gltrace::controlPoints(gltrace::lastFrame()).size(), std::size_t(6));
}

void TMainWindowTest::coonsDegreeLoweredDuringDrag_data() {
    QTest::addColumn<QPointF>("corner");
    QTest::addColumn<bool>("dragGoesOn");
    // With degree V 2 the curves u = 0 and u = 1 hold 3 points, the other two still 4.
    // The corner (1, 1) is picked as position 3 of the curve v = 1, index 14: still there.
    QTest::newRow("corner held by the curve v = 1") << QPointF(1, 1) << true;
    // The corner (0, 1) is picked as position 3 of the curve u = 0, index 13: gone.
    QTest::newRow("corner held by the curve u = 0") << QPointF(0, 1) << false;
}

void TMainWindowTest::coonsDegreeLoweredDuringDrag() {
    QFETCH(QPointF, corner);
    QFETCH(bool, dragGoesOn);
    selectKind(TPatchKind::Coons);
    const QPoint at = onScreen(corner.x(), corner.y(), 0);
    move(at);
    press(Qt::LeftButton, at);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), draggingFlags);
    window->CoonsDegreeVSpinBox->setFocus();
    QTest::keyClick(window->CoonsDegreeVSpinBox, Qt::Key_Down);
    // One Down takes the degree in v to 2, so it started at 3.
    QCOMPARE(window->CoonsDegreeVSpinBox->value(), 2);

    move(at + QPoint(10, 10));
    // The drag goes on only when the index it holds is still part of the new net.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), dragGoesOn ? draggingFlags : hoveringFlags);
    if (dragGoesOn) {
        QCOMPARE(gltrace::selectedPoints(gltrace::lastFrame()).size(), std::size_t(1));
        QVERIFY(!status().isEmpty());
    }
    release(Qt::LeftButton, at + QPoint(10, 10));
    // The net of degrees 3 and 2: four points on two curves, three on the others.
    QCOMPARE(gltrace::controlPoints(gltrace::lastFrame()).size(), std::size_t(14));
}

void TMainWindowTest::kindSwitchedDuringDragEndsTheDrag() {
    const QPoint middle = onScreen(0.5, 0.5, 0);
    move(middle);
    press(Qt::LeftButton, middle);
    // The kind changes while the left button is held.
    selectKind(TPatchKind::Cyclide); // its surface refuses every control-point index
    move(middle + QPoint(10, 0));
    QVERIFY(status().isEmpty());
    // No drag flags: the move hovered over the cyclide's parts instead.
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), partsFlags);
    release(Qt::LeftButton, middle + QPoint(10, 0));

    // Middle and right buttons over a surface without control points.
    press(Qt::MiddleButton, middle);
    release(Qt::MiddleButton, middle);
    press(Qt::RightButton, middle);
    move(middle + QPoint(5, 5));
    release(Qt::RightButton, middle + QPoint(5, 5));
    // Neither the middle click nor the rotation writes a status line here.
    QVERIFY(status().isEmpty());
}

void TMainWindowTest::degreeLoweredDuringRotationDropsTheSelection() {
    const QPoint corner = onScreen(1, 1, 0);
    move(corner);
    QVERIFY(!status().isEmpty());
    // The hovered corner is selected when the rotation begins.
    press(Qt::RightButton, corner);
    window->BezierDegreeVSpinBox->setFocus();
    QTest::keyClick(window->BezierDegreeVSpinBox, Qt::Key_Down);
    QCOMPARE(window->BezierDegreeVSpinBox->value(), 1);
    const double azimuth = view()->azimuth();
    move(corner + QPoint(8, 0));
    QVERIFY(view()->azimuth() != azimuth);
    QCOMPARE(gltrace::drawnFlags(gltrace::lastFrame()), rotatingFlags);
    // The selection went with the old net: no status line during the rotation.
    QVERIFY(status().isEmpty());
    release(Qt::RightButton, corner + QPoint(8, 0));
    // Degrees 2 and 1 give 3 × 2 = 6 points.
    QCOMPARE(gltrace::controlPoints(gltrace::lastFrame()).size(), std::size_t(6));
}

// Repaints are counted: no other test's window may cause paints of its own.
int main(int argc, char* argv[]) {
    // Declared before the application, so it exists for the application's whole life and is
    // destroyed after it.
    const TPrivateDisplay display;
    QApplication application(argc, argv);
    // Fixes the logical resolution at 96 dpi, so sizes do not follow the display's.
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TMainWindowTest test;
    // Runs every private slot in declaration order, once per data row where there is a table, with
    // init and cleanup around each.
    return QTest::qExec(&test, argc, argv);
}
#include "mainWindowTest.moc"
