// The main window itself: its surfaces and start-up, the patch-kind selector, the sample
// count, and the menus. The view interaction and the control pages have sources of their own.

#include "mainWindow.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QString>
#include <QtMath>

// The order matters: the form's widgets exist only after setupUi, the current surface must be
// chosen before its sample count is read, and each value is put into a widget before that widget
// is connected, so setting it does not run its slot.
TMainWindow::TMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), currentKind(TPatchKind::Bezier), currentPatch(&bezierPatch),
      selectedPoint(false, 0), moving(false), ctrlPressed(false), rotating(false),
      lastMousePos(0, 0), rotationSpeed(0.25) {
    setupUi(this);
    QuitAction->setShortcuts(QKeySequence::Quit);
    HelpAction->setShortcuts(QKeySequence::HelpContents);

    // The camera starts turned -72 degrees about the vertical and raised 30 degrees, centred at
    // (0.5, 0.5, 0), the centre patchSelectionChanged gives the kinds that are not composite.
    RenderWidget->setAzimuth(qDegreesToRadians(-72.0));
    RenderWidget->setElevation(qDegreesToRadians(30.0));
    RenderWidget->setMouseTracking(true);
    RenderWidget->setCenter(TPoint4{0.5, 0.5, 0, 1});

    makeCurrent(TPatchKind::Bezier);
    // The box shows the starting surface's own sample count; it is connected only below, so it
    // does not call sampleRateChanged here.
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
    // The selector swallows its keys, so these connections are what lets Ctrl held while it has
    // focus still set ctrlPressed for vertical drags.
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

TPatch& TMainWindow::surface(TPatchKind kind) {
    // Each entry must sit in the slot that patchKindIndex gives its kind; a new kind needs a
    // member and an entry here.
    TPatch* const surfaces[patchKindCount] = {&bezierPatch, &nurbsPatch,    &bezierTriangle,
                                              &cyclide,     &cylinderPlane, &coonsPatch};
    return *surfaces[patchKindIndex(kind)];
}

void TMainWindow::makeCurrent(TPatchKind kind) {
    currentKind = kind;
    currentPatch = &surface(kind);
}

// An index outside the kinds keeps the current patch and centres the view as for a patch.
void TMainWindow::patchSelectionChanged(int index) {
    const bool isKind = isPatchKindIndex(index);
    if (isKind)
        makeCurrent(TPatchKind(index));
    // Composite kinds are centred on the origin, all others on (0.5, 0.5, 0).
    const bool centredOnOrigin = isKind && isComposite(TPatchKind(index));
    RenderWidget->setCenter(centredOnOrigin ? TPoint4{0, 0, 0, 1} : TPoint4{0.5, 0.5, 0, 1});
    // Each surface keeps its own sample count, so the newly shown one takes the box's value: with
    // 20 in the box, a switch to any kind draws it at 20 samples.
    currentPatch->setSamples(SamplesSpinBox->value());
    RenderWidget->repaint();
}

void TMainWindow::sampleRateChanged(int value) {
    // Only the shown surface takes the count; the others take the box's value when they are next
    // selected.
    currentPatch->setSamples(value);
    RenderWidget->repaint();
}

void TMainWindow::clearPatch() {
    currentPatch->clear();
    // The status line may name a vertex of the cleared net, so it is cleared too.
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
