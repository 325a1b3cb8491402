#include "mainWindow.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QString>

TMainWindow::TMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), currentPatch(&bezierPatch), selectedPoint(false, 0),
      moving(false), ctrlPressed(false), rotating(false), lastMousePos(0, 0),
      rotationSpeed(0.25) {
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
    QMessageBox::about(this, QString::fromUtf8("About Tessaline (2)"),
                       QString::fromUtf8("Velmora - Sample application for class \"Tessaline (2)\"\n"
                                         "\n"
                                         "Written by the Tessaline developers\n"
                                         "\n"
                                         "https://tessaline.example.org/"));
}

void TMainWindow::showAboutQt() { QMessageBox::aboutQt(this, QString::fromUtf8("About Qt")); }

// ---- View interaction and painting ------------------------------------------------

void TMainWindow::keyPressEvent(QKeyEvent* event) { QMainWindow::keyPressEvent(event); }

void TMainWindow::keyReleaseEvent(QKeyEvent* event) { QMainWindow::keyReleaseEvent(event); }

void TMainWindow::mouseDown(Qt::MouseButton, QPointF) {}

void TMainWindow::mouseUp() {}

void TMainWindow::mouseMove(QPointF) {}

void TMainWindow::mouseWheel(int) {}

void TMainWindow::keyDown(int) {}

void TMainWindow::keyUp(int) {}

void TMainWindow::repaintPatch() {}

// ---- Control pages ------------------------------------------------------------------

void TMainWindow::setUpBezierPage() {}

void TMainWindow::setUpCyclidePage() {}

void TMainWindow::setUpCylinderPlanePage() {}

void TMainWindow::setUpNurbsPage() {}

void TMainWindow::setUpTrianglePage() {}

void TMainWindow::setUpCoonsPage() {}

void TMainWindow::refreshNurbsControls() {}

void TMainWindow::bezierDegreeUChanged(int) {}

void TMainWindow::bezierDegreeVChanged(int) {}

void TMainWindow::bezierSmoothChanged(bool) {}

void TMainWindow::bezierHighlightChanged(QPointF) {}

void TMainWindow::nurbsDegreeUChanged(int) {}

void TMainWindow::nurbsDegreeVChanged(int) {}

void TMainWindow::nurbsControlPointsUChanged(int) {}

void TMainWindow::nurbsControlPointsVChanged(int) {}

void TMainWindow::nurbsKnotsSubmitted() {}

void TMainWindow::nurbsSmoothChanged(bool) {}

void TMainWindow::nurbsHighlightChanged(QPointF) {}

void TMainWindow::nurbsLoadSpherePreset() {}

void TMainWindow::triangleDegreeChanged(int) {}

void TMainWindow::triangleSmoothChanged(bool) {}

void TMainWindow::triangleHighlightUChanged(double) {}

void TMainWindow::triangleHighlightVChanged(double) {}

void TMainWindow::triangleHighlightWChanged(double) {}

void TMainWindow::triangleHighlightChanged(QPointF) {}

void TMainWindow::cyclideAChanged(double) {}

void TMainWindow::cyclideEChanged(double) {}

void TMainWindow::cyclideKChanged(double) {}

void TMainWindow::cyclideSmoothChanged(bool) {}

void TMainWindow::cylinderPlaneDiameterChanged(double) {}

void TMainWindow::cylinderPlaneSlantChanged(double) {}

void TMainWindow::cylinderPlaneDistanceChanged(double) {}

void TMainWindow::cylinderPlaneSmoothChanged(bool) {}

void TMainWindow::coonsDegreeUChanged(int) {}

void TMainWindow::coonsDegreeVChanged(int) {}

void TMainWindow::coonsSmoothChanged(bool) {}
