// The main window's control pages: each page shows its surface's values, and its slots
// turn a change of a control into an edit of that surface and a repaint of the view.

#include "mainWindow.h"

#include <QString>

#include <cmath>

namespace {

constexpr auto spinBoxChanged = QOverload<int>::of(&QSpinBox::valueChanged);
constexpr auto doubleSpinBoxChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);

// A control that changes only what is drawn repaints the view directly.
template <typename Control, typename Signal>
void repaintOn(const Control* control, Signal changed, TRenderWidget* view) {
    QObject::connect(control, changed, view, QOverload<>::of(&TRenderWidget::repaint));
}

// A knot typed as "inf" or "nan" would make every sample of the patch non-finite: such a
// text counts as not a number, which gives 0.
double knotFromText(const QString& text) {
    const double value = text.toDouble();
    return std::isfinite(value) ? value : 0;
}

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

    connect(BezierDegreeUSpinBox, spinBoxChanged, this, &TMainWindow::bezierDegreeUChanged);
    connect(BezierDegreeVSpinBox, spinBoxChanged, this, &TMainWindow::bezierDegreeVChanged);
    connect(BezierSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::bezierSmoothChanged);
    repaintOn(BezierHighlightUSpinBox, doubleSpinBoxChanged, RenderWidget);
    repaintOn(BezierHighlightVSpinBox, doubleSpinBoxChanged, RenderWidget);
    connect(BezierHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::bezierHighlightChanged);
    repaintOn(BezierShowHighlightButton, &QPushButton::toggled, RenderWidget);
    repaintOn(BezierIsolinesButton, &QPushButton::toggled, RenderWidget);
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

    connect(CyclideASpinBox, doubleSpinBoxChanged, this, &TMainWindow::cyclideAChanged);
    connect(CyclideESpinBox, doubleSpinBoxChanged, this, &TMainWindow::cyclideEChanged);
    connect(CyclideKSpinBox, doubleSpinBoxChanged, this, &TMainWindow::cyclideKChanged);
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

    connect(CylinderDiameterSpinBox, doubleSpinBoxChanged, this,
            &TMainWindow::cylinderPlaneDiameterChanged);
    connect(CylinderDistanceSpinBox, doubleSpinBoxChanged, this,
            &TMainWindow::cylinderPlaneDistanceChanged);
    connect(PlaneSlantSpinBox, doubleSpinBoxChanged, this, &TMainWindow::cylinderPlaneSlantChanged);
    connect(CylinderPlaneSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::cylinderPlaneSmoothChanged);
}

void TMainWindow::setUpNurbsPage() {
    showNurbsDegreesAndCounts();
    NurbsSmoothSurfaceButton->setChecked(nurbsPatch.isSmooth());
    refreshNurbsControls();

    connect(NurbsDegreeUSpinBox, spinBoxChanged, this, &TMainWindow::nurbsDegreeUChanged);
    connect(NurbsDegreeVSpinBox, spinBoxChanged, this, &TMainWindow::nurbsDegreeVChanged);
    connect(NurbsControlPointsUSpinBox, spinBoxChanged, this,
            &TMainWindow::nurbsControlPointsUChanged);
    connect(NurbsControlPointsVSpinBox, spinBoxChanged, this,
            &TMainWindow::nurbsControlPointsVChanged);
    connect(NurbsSubmitKnotsButton, &QPushButton::clicked, this, &TMainWindow::nurbsKnotsSubmitted);
    connect(NurbsSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::nurbsSmoothChanged);
    repaintOn(NurbsHighlightUSpinBox, doubleSpinBoxChanged, RenderWidget);
    repaintOn(NurbsHighlightVSpinBox, doubleSpinBoxChanged, RenderWidget);
    connect(NurbsHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::nurbsHighlightChanged);
    repaintOn(NurbsShowHighlightButton, &QPushButton::toggled, RenderWidget);
    repaintOn(NurbsIsolinesButton, &QPushButton::toggled, RenderWidget);
    connect(NurbsSpherePresetButton, &QPushButton::clicked, this,
            &TMainWindow::nurbsLoadSpherePreset);
}

// The highlight boxes keep the form's 0.33 each.
void TMainWindow::setUpTrianglePage() {
    TriangleDegreeSpinBox->setValue(bezierTriangle.degree(0));
    TriangleSmoothSurfaceButton->setChecked(bezierTriangle.isSmooth());

    connect(TriangleDegreeSpinBox, spinBoxChanged, this, &TMainWindow::triangleDegreeChanged);
    connect(TriangleSmoothSurfaceButton, &QPushButton::toggled, this,
            &TMainWindow::triangleSmoothChanged);
    connectTriangleHighlightBoxes();
    connect(TriangleHighlightFrame, &THighlightFrame::mouseMove, this,
            &TMainWindow::triangleHighlightChanged);
    repaintOn(TriangleShowHighlightButton, &QPushButton::toggled, RenderWidget);
    repaintOn(TriangleIsolinesButton, &QPushButton::toggled, RenderWidget);
}

void TMainWindow::setUpCoonsPage() {
    CoonsDegreeUSpinBox->setValue(coonsPatch.degree(0));
    CoonsDegreeVSpinBox->setValue(coonsPatch.degree(1));
    CoonsSmoothSurfaceButton->setChecked(coonsPatch.isSmooth());

    connect(CoonsDegreeUSpinBox, spinBoxChanged, this, &TMainWindow::coonsDegreeUChanged);
    connect(CoonsDegreeVSpinBox, spinBoxChanged, this, &TMainWindow::coonsDegreeVChanged);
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
        nurbsPatch.setKnot(dir, j, knotFromText(list->item(j)->text()));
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
    connect(box, doubleSpinBoxChanged, this, triangleCouplingSlot(box));
}

void TMainWindow::disconnectTriangleHighlightBox(QDoubleSpinBox* box) {
    disconnect(box, doubleSpinBoxChanged, this, triangleCouplingSlot(box));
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
