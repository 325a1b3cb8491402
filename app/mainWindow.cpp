#include "mainWindow.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QString>

#include <GL/gl.h>
#include <limits>

TMainWindow::TMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), currentPatch(&bezierPatch), selectedPoint(false, 0),
      moving(false), ctrlPressed(false), rotating(false), lastMousePos(0, 0), rotationSpeed(0.25) {
    setupUi(this);
    QuitAction->setShortcuts(QKeySequence::Quit);
    HelpAction->setShortcuts(QKeySequence::HelpContents);

    RenderWidget->setAzimuth(-1.2566370614359172);
    RenderWidget->setElevation(0.5235987755982988);
    RenderWidget->setMouseTracking(true);
    RenderWidget->setCenter(TPoint4{0.5, 0.5, 0, 1});

    currentPatch = &bezierPatch;
    SamplesSpinBox->setValue(currentPatch->samples());

    connect(QuitAction, &QAction::triggered, this, &TMainWindow::close);
    connect(ClearPatchAction, &QAction::triggered, this, &TMainWindow::clearPatch);
    connect(HelpAction, &QAction::triggered, this, &TMainWindow::showHelp);
    connect(AboutAction, &QAction::triggered, this, &TMainWindow::showAbout);
    connect(AboutQtAction, &QAction::triggered, this, &TMainWindow::showAboutQt);
    connect(SamplesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::sampleRateChanged);
    connect(PatchComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TMainWindow::patchSelectionChanged);
    connect(PatchComboBox, &TCustomComboBox::keyDown, this, &TMainWindow::keyDown);
    connect(PatchComboBox, &TCustomComboBox::keyUp, this, &TMainWindow::keyUp);

    setUpBezierPage();
    setUpCyclidePage();
    setUpCylinderPlanePage();
    setUpNurbsPage();
    setUpTrianglePage();
    setUpCoonsPage();

    connect(RenderWidget, &TRenderWidget::mouseDown, this, &TMainWindow::mouseDown);
    connect(RenderWidget, &TRenderWidget::mouseUp, this, &TMainWindow::mouseUp);
    connect(RenderWidget, &TRenderWidget::mouseMove, this, &TMainWindow::mouseMove);
    connect(RenderWidget, &TRenderWidget::mouseWheel, this, &TMainWindow::mouseWheel);
    connect(RenderWidget, &TRenderWidget::repainting, this, &TMainWindow::repaintPatch);
}

// The surfaces are members, destroyed in reverse order after this body.
TMainWindow::~TMainWindow() = default;

void TMainWindow::patchSelectionChanged(int index) {
    TPatch* const patches[] = {&bezierPatch, &nurbsPatch,    &bezierTriangle,
                               &cyclide,     &cylinderPlane, &coonsPatch};
    if (index >= 0 && index < 6)
        currentPatch = patches[index];
    const bool centredOnOrigin = index == 3 || index == 4;
    RenderWidget->setCenter(centredOnOrigin ? TPoint4{0, 0, 0, 1} : TPoint4{0.5, 0.5, 0, 1});
    currentPatch->setSamples(SamplesSpinBox->value());
    RenderWidget->repaint();
}

void TMainWindow::sampleRateChanged(int value) {
    currentPatch->setSamples(value);
    RenderWidget->repaint();
}

void TMainWindow::clearPatch() {
    currentPatch->clear();
    StatusBar->clearMessage();
    RenderWidget->repaint();
}

void TMainWindow::showHelp() {
    QMessageBox::about(this, QString::fromUtf8("Help"),
                       QString::fromUtf8("Controls:\n"
                                         "LMB - move vertex in xy-plane\n"
                                         "Ctrl + LMB - move vertex in z-plane\n"
                                         "RMB - rotate view\n"
                                         "MMB - modify vertex weight\n"
                                         "MWheel - zoom"));
}

void TMainWindow::showAbout() {
    QMessageBox::about(
        this, QString::fromUtf8("About Tessaline (2)"),
        QString::fromUtf8("Velmora - Sample application for class \"Tessaline (2)\"\n"
                          "\n"
                          "Written by the Tessaline developers\n"
                          "\n"
                          "https://tessaline.example.org/"));
}

void TMainWindow::showAboutQt() {
    QMessageBox::aboutQt(this, QString::fromUtf8("About Qt"));
}

// ---- View interaction and painting ------------------------------------------------

namespace {

constexpr double pickTolerance = 0.05;
constexpr double pi = 3.141592653589793;
constexpr double zoomIn = 1.1;
constexpr double zoomOut = 0.9090909090909091; // 1 / 1.1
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
    if (!index.isValid())
        return false;
    const unsigned i = index.index();
    if (currentPatch == &bezierPatch)
        return i < unsigned((bezierPatch.degree(0) + 1) * (bezierPatch.degree(1) + 1));
    if (currentPatch == &nurbsPatch)
        return i < nurbsPatch.controlPointCount(0) * nurbsPatch.controlPointCount(1);
    if (currentPatch == &bezierTriangle) {
        const unsigned n = unsigned(bezierTriangle.degree(0));
        return i < (n + 1) * (n + 2) / 2;
    }
    if (currentPatch == &coonsPatch) {
        // Position i / 4 on curve i mod 4; curves 0 and 2 run along u, 1 and 3 along v.
        const int direction = int(i % 4) % 2;
        return i / 4 <= unsigned(coonsPatch.degree(direction));
    }
    // The cyclide and the cylinder–plane blend have no addressable control points.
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
    if (currentPatch == &bezierPatch)
        return {BezierHighlightUSpinBox, BezierHighlightVSpinBox, BezierIsolinesButton,
                BezierShowHighlightButton};
    if (currentPatch == &nurbsPatch)
        return {NurbsHighlightUSpinBox, NurbsHighlightVSpinBox, NurbsIsolinesButton,
                NurbsShowHighlightButton};
    if (currentPatch == &bezierTriangle)
        return {TriangleHighlightUSpinBox, TriangleHighlightVSpinBox, TriangleIsolinesButton,
                TriangleShowHighlightButton};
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

// ---- Control pages ------------------------------------------------------------------

namespace {

// A highlight parameter outside the knot domain shows nothing, so it goes to the middle;
// a parameter on a bound stays.
double keptInDomain(double value, double start, double end) {
    if (start > value || end < value)
        return (start + end) * 0.5;
    return value;
}

// A frame coordinate from 0 to 1 placed across the box's range.
void setAcrossRange(QDoubleSpinBox* box, double fraction) {
    box->setValue(box->minimum() + fraction * (box->maximum() - box->minimum()));
}

} // namespace

void TMainWindow::setUpBezierPage() {
    BezierDegreeUSpinBox->setValue(bezierPatch.degree(0));
    BezierDegreeVSpinBox->setValue(bezierPatch.degree(1));
    BezierSmoothSurfaceButton->setChecked(bezierPatch.isSmooth());

    connect(BezierDegreeUSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::bezierDegreeUChanged);
    connect(BezierDegreeVSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::bezierDegreeVChanged);
    connect(BezierSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::bezierSmoothChanged);
    connect(BezierHighlightUSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            RenderWidget, QOverload<>::of(&TRenderWidget::repaint));
    connect(BezierHighlightVSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            RenderWidget, QOverload<>::of(&TRenderWidget::repaint));
    connect(BezierHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::bezierHighlightChanged);
    connect(BezierShowHighlightButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
    connect(BezierIsolinesButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
}

// The bounds keep e <= k <= a, and with the form's minimum of 0.01 for e every value the
// cyclide receives stays positive.
void TMainWindow::setUpCyclidePage() {
    CyclideASpinBox->setValue(cyclide.a());
    CyclideESpinBox->setValue(cyclide.e());
    CyclideKSpinBox->setValue(cyclide.k());
    CyclideKSpinBox->setMinimum(cyclide.e());
    CyclideKSpinBox->setMaximum(cyclide.a());
    CyclideASpinBox->setMinimum(cyclide.e());
    CyclideESpinBox->setMaximum(cyclide.a());
    CyclideSmoothSurfaceButton->setChecked(cyclide.isSmooth());

    connect(CyclideASpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cyclideAChanged);
    connect(CyclideESpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cyclideEChanged);
    connect(CyclideKSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cyclideKChanged);
    connect(CyclideSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::cyclideSmoothChanged);
}

// The blend refuses a slant of 0, so the box stops at the smallest slant it can show: the
// box and the surface then always agree.
void TMainWindow::setUpCylinderPlanePage() {
    PlaneSlantSpinBox->setMinimum(0.01);
    CylinderDiameterSpinBox->setValue(cylinderPlane.diameter());
    CylinderDistanceSpinBox->setValue(cylinderPlane.distance());
    PlaneSlantSpinBox->setValue(cylinderPlane.slant());
    CylinderPlaneSmoothSurfaceButton->setChecked(cylinderPlane.isSmooth());

    connect(CylinderDiameterSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cylinderPlaneDiameterChanged);
    connect(CylinderDistanceSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cylinderPlaneDistanceChanged);
    connect(PlaneSlantSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TMainWindow::cylinderPlaneSlantChanged);
    connect(CylinderPlaneSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::cylinderPlaneSmoothChanged);
}

void TMainWindow::setUpNurbsPage() {
    showNurbsDegreesAndCounts();
    NurbsSmoothSurfaceButton->setChecked(nurbsPatch.isSmooth());
    refreshNurbsControls();

    connect(NurbsDegreeUSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::nurbsDegreeUChanged);
    connect(NurbsDegreeVSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::nurbsDegreeVChanged);
    connect(NurbsControlPointsUSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::nurbsControlPointsUChanged);
    connect(NurbsControlPointsVSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::nurbsControlPointsVChanged);
    connect(NurbsSubmitKnotsButton, &QPushButton::clicked, this, &TMainWindow::nurbsKnotsSubmitted);
    connect(NurbsSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::nurbsSmoothChanged);
    connect(NurbsHighlightUSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            RenderWidget, QOverload<>::of(&TRenderWidget::repaint));
    connect(NurbsHighlightVSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            RenderWidget, QOverload<>::of(&TRenderWidget::repaint));
    connect(NurbsHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::nurbsHighlightChanged);
    connect(NurbsShowHighlightButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
    connect(NurbsIsolinesButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
    connect(NurbsSpherePresetButton, &QPushButton::clicked, this,
            &TMainWindow::nurbsLoadSpherePreset);
}

// The highlight boxes keep the form's 0.33 each.
void TMainWindow::setUpTrianglePage() {
    TriangleDegreeSpinBox->setValue(bezierTriangle.degree(0));
    TriangleSmoothSurfaceButton->setChecked(bezierTriangle.isSmooth());

    connect(TriangleDegreeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::triangleDegreeChanged);
    connect(TriangleSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::triangleSmoothChanged);
    connectTriangleHighlightBoxes();
    connect(TriangleHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::triangleHighlightChanged);
    connect(TriangleShowHighlightButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
    connect(TriangleIsolinesButton, &QPushButton::toggled, RenderWidget,
            QOverload<>::of(&TRenderWidget::repaint));
}

void TMainWindow::setUpCoonsPage() {
    CoonsDegreeUSpinBox->setValue(coonsPatch.degree(0));
    CoonsDegreeVSpinBox->setValue(coonsPatch.degree(1));
    CoonsSmoothSurfaceButton->setChecked(coonsPatch.isSmooth());

    connect(CoonsDegreeUSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::coonsDegreeUChanged);
    connect(CoonsDegreeVSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TMainWindow::coonsDegreeVChanged);
    connect(CoonsSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::coonsSmoothChanged);
}

// Once the page is connected, every highlight box whose value moves here repaints the view.
void TMainWindow::refreshNurbsControls() {
    fillKnotList(NurbsKnotsUListWidget, 0);
    fillKnotList(NurbsKnotsVListWidget, 1);

    double u = NurbsHighlightUSpinBox->value();
    double v = NurbsHighlightVSpinBox->value();
    NurbsHighlightUSpinBox->setMinimum(nurbsPatch.domainStart(0));
    NurbsHighlightUSpinBox->setMaximum(nurbsPatch.domainEnd(0));
    NurbsHighlightVSpinBox->setMinimum(nurbsPatch.domainStart(1));
    NurbsHighlightVSpinBox->setMaximum(nurbsPatch.domainEnd(1));
    u = keptInDomain(u, nurbsPatch.domainStart(0), nurbsPatch.domainEnd(0));
    v = keptInDomain(v, nurbsPatch.domainStart(1), nurbsPatch.domainEnd(1));
    NurbsHighlightUSpinBox->setValue(u);
    NurbsHighlightVSpinBox->setValue(v);
}

void TMainWindow::fillKnotList(QListWidget* list, int dir) {
    list->clear();
    for (int i = 0; i < nurbsPatch.knotCount(dir); ++i) {
        list->insertItem(list->count(), QString::number(nurbsPatch.knot(dir, i), 'g', 6));
        QListWidgetItem* const item = list->item(list->count() - 1);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

// setKnot normalises at once, so each entry lands in the vector the previous ones left.
void TMainWindow::submitKnotList(const QListWidget* list, int dir) {
    for (int j = 0; j < qMin(nurbsPatch.knotCount(dir), list->count()); ++j)
        nurbsPatch.setKnot(dir, j, list->item(j)->text().toDouble());
}

// Without their signals, so that the degree and count slots do not rebuild the net.
void TMainWindow::showNurbsDegreesAndCounts() {
    const QSignalBlocker blockDegreeU(NurbsDegreeUSpinBox);
    const QSignalBlocker blockDegreeV(NurbsDegreeVSpinBox);
    const QSignalBlocker blockCountU(NurbsControlPointsUSpinBox);
    const QSignalBlocker blockCountV(NurbsControlPointsVSpinBox);
    NurbsDegreeUSpinBox->setValue(nurbsPatch.degree(0));
    NurbsDegreeVSpinBox->setValue(nurbsPatch.degree(1));
    NurbsControlPointsUSpinBox->setValue(static_cast<int>(nurbsPatch.controlPointCount(0)));
    NurbsControlPointsVSpinBox->setValue(static_cast<int>(nurbsPatch.controlPointCount(1)));
}

TMainWindow::TTriangleSlot TMainWindow::triangleCouplingSlot(const QDoubleSpinBox* box) const {
    if (box == TriangleHighlightUSpinBox)
        return &TMainWindow::triangleHighlightUChanged;
    if (box == TriangleHighlightVSpinBox)
        return &TMainWindow::triangleHighlightVChanged;
    return &TMainWindow::triangleHighlightWChanged;
}

void TMainWindow::connectTriangleHighlightBox(QDoubleSpinBox* box) {
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            triangleCouplingSlot(box));
}

void TMainWindow::disconnectTriangleHighlightBox(QDoubleSpinBox* box) {
    disconnect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
               triangleCouplingSlot(box));
}

void TMainWindow::connectTriangleHighlightBoxes() {
    connectTriangleHighlightBox(TriangleHighlightUSpinBox);
    connectTriangleHighlightBox(TriangleHighlightVSpinBox);
    connectTriangleHighlightBox(TriangleHighlightWSpinBox);
}

// Brings u + v + w back to 1 after one box changed to x. The boxes set here run no slot,
// so a change gives exactly one repaint.
void TMainWindow::keepTriangleSum(double x, QDoubleSpinBox* partner, QDoubleSpinBox* dependent) {
    disconnectTriangleHighlightBox(partner);
    disconnectTriangleHighlightBox(dependent);
    if (x + partner->value() > 1) {
        dependent->setValue(0);
        partner->setValue(1 - x);
    } else {
        dependent->setValue(1 - x - partner->value());
    }
    connectTriangleHighlightBox(partner);
    connectTriangleHighlightBox(dependent);
    RenderWidget->repaint();
}

void TMainWindow::bezierDegreeUChanged(int value) {
    bezierPatch.setDegree(0, value);
    RenderWidget->repaint();
}

void TMainWindow::bezierDegreeVChanged(int value) {
    bezierPatch.setDegree(1, value);
    RenderWidget->repaint();
}

void TMainWindow::bezierSmoothChanged(bool value) {
    bezierPatch.setSmooth(value);
    RenderWidget->repaint();
}

// Each box that changes repaints through its own connection.
void TMainWindow::bezierHighlightChanged(QPointF value) {
    BezierHighlightUSpinBox->setValue(value.x());
    BezierHighlightVSpinBox->setValue(value.y());
}

void TMainWindow::nurbsDegreeUChanged(int value) {
    nurbsPatch.setDegree(0, value);
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::nurbsDegreeVChanged(int value) {
    nurbsPatch.setDegree(1, value);
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::nurbsControlPointsUChanged(int value) {
    nurbsPatch.setControlPointCount(0, static_cast<unsigned>(value));
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::nurbsControlPointsVChanged(int value) {
    nurbsPatch.setControlPointCount(1, static_cast<unsigned>(value));
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::nurbsKnotsSubmitted() {
    submitKnotList(NurbsKnotsUListWidget, 0);
    submitKnotList(NurbsKnotsVListWidget, 1);
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::nurbsSmoothChanged(bool value) {
    nurbsPatch.setSmooth(value);
    RenderWidget->repaint();
}

// The frame spans the knot domain; each box that changes repaints through its connection.
void TMainWindow::nurbsHighlightChanged(QPointF value) {
    setAcrossRange(NurbsHighlightUSpinBox, value.x());
    setAcrossRange(NurbsHighlightVSpinBox, value.y());
}

void TMainWindow::nurbsLoadSpherePreset() {
    nurbsPatch.loadSpherePreset(0.5, TPoint4{0.5, 0.5, 0, 1});
    showNurbsDegreesAndCounts();
    refreshNurbsControls();
    RenderWidget->repaint();
}

void TMainWindow::triangleDegreeChanged(int value) {
    bezierTriangle.setDegree(0, value);
    RenderWidget->repaint();
}

void TMainWindow::triangleSmoothChanged(bool value) {
    bezierTriangle.setSmooth(value);
    RenderWidget->repaint();
}

void TMainWindow::triangleHighlightUChanged(double value) {
    keepTriangleSum(value, TriangleHighlightVSpinBox, TriangleHighlightWSpinBox);
}

void TMainWindow::triangleHighlightVChanged(double value) {
    keepTriangleSum(value, TriangleHighlightUSpinBox, TriangleHighlightWSpinBox);
}

void TMainWindow::triangleHighlightWChanged(double value) {
    keepTriangleSum(value, TriangleHighlightUSpinBox, TriangleHighlightVSpinBox);
}

// The frame is a triangle with w = 1 at the middle of its top edge, u = 1 at the bottom
// left and v = 1 at the bottom right; b runs from the u side to the v side of the row at
// height w. A pointer above or below the frame is held to the triangle like one beside
// it, so that the three boxes still sum to 1.
void TMainWindow::triangleHighlightChanged(QPointF value) {
    const double w = qBound(0.0, value.y(), 1.0);
    const double rowWidth = w == 1 ? 1 : 1 - w;
    const double b = qBound(0.0, (value.x() - 0.5 * w) / rowWidth, 1.0);
    const double u = (1 - b) * (1 - w);

    disconnectTriangleHighlightBox(TriangleHighlightUSpinBox);
    disconnectTriangleHighlightBox(TriangleHighlightVSpinBox);
    disconnectTriangleHighlightBox(TriangleHighlightWSpinBox);
    TriangleHighlightUSpinBox->setValue(u);
    TriangleHighlightVSpinBox->setValue(1 - u - w);
    TriangleHighlightWSpinBox->setValue(w);
    connectTriangleHighlightBoxes();
    RenderWidget->repaint();
}

// A box whose bound passes its value moves onto the bound and runs its own slot in here.
void TMainWindow::cyclideAChanged(double value) {
    cyclide.setA(value);
    CyclideKSpinBox->setMaximum(value);
    CyclideESpinBox->setMaximum(value);
    RenderWidget->repaint();
}

void TMainWindow::cyclideEChanged(double value) {
    cyclide.setE(value);
    CyclideKSpinBox->setMinimum(value);
    CyclideASpinBox->setMinimum(value);
    RenderWidget->repaint();
}

void TMainWindow::cyclideKChanged(double value) {
    cyclide.setK(value);
    RenderWidget->repaint();
}

void TMainWindow::cyclideSmoothChanged(bool value) {
    cyclide.setSmooth(value);
    RenderWidget->repaint();
}

void TMainWindow::cylinderPlaneDiameterChanged(double value) {
    cylinderPlane.setDiameter(value);
    RenderWidget->repaint();
}

// The box's minimum keeps the slant above 0, which the blend refuses.
void TMainWindow::cylinderPlaneSlantChanged(double value) {
    cylinderPlane.setSlant(value);
    RenderWidget->repaint();
}

void TMainWindow::cylinderPlaneDistanceChanged(double value) {
    cylinderPlane.setDistance(value);
    RenderWidget->repaint();
}

void TMainWindow::cylinderPlaneSmoothChanged(bool value) {
    cylinderPlane.setSmooth(value);
    RenderWidget->repaint();
}

void TMainWindow::coonsDegreeUChanged(int value) {
    coonsPatch.setDegree(0, value);
    RenderWidget->repaint();
}

void TMainWindow::coonsDegreeVChanged(int value) {
    coonsPatch.setDegree(1, value);
    RenderWidget->repaint();
}

void TMainWindow::coonsSmoothChanged(bool value) {
    coonsPatch.setSmooth(value);
    RenderWidget->repaint();
}
