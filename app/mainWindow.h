#ifndef TESSALINE_MAIN_WINDOW_H
#define TESSALINE_MAIN_WINDOW_H

#include "bezierPatch.h"
#include "bezierTriangle.h"
#include "coonsPatch.h"
#include "cyclide.h"
#include "cylinderPlane.h"
#include "nurbsPatch.h"
#include "patch.h"
#include "patchKind.h"
#include "ui_mainWindow.h"

#include <QMainWindow>
#include <QPointF>

// The main window: holds one surface of each kind, shows the current one in the view
// and turns the controls, the mouse and the keyboard into edits of it. Its sources go by
// concern: mainWindow.cpp (the window, its menus and the selector), mainWindowView.cpp
// (the view interaction and painting) and mainWindowPages.cpp (the control pages).
class TMainWindow : public QMainWindow, public Ui::MainWindow {
    Q_OBJECT

public:
    explicit TMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TMainWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    // Control pages (mainWindowPages.cpp).
    void bezierDegreeUChanged(int value);
    void bezierDegreeVChanged(int value);
    void bezierSmoothChanged(bool value);
    void bezierHighlightChanged(QPointF value);
    void nurbsDegreeUChanged(int value);
    void nurbsDegreeVChanged(int value);
    void nurbsControlPointsUChanged(int value);
    void nurbsControlPointsVChanged(int value);
    void nurbsKnotsSubmitted();
    void nurbsSmoothChanged(bool value);
    void nurbsHighlightChanged(QPointF value);
    void nurbsLoadSpherePreset();
    void triangleDegreeChanged(int value);
    void triangleSmoothChanged(bool value);
    void triangleHighlightUChanged(double value);
    void triangleHighlightVChanged(double value);
    void triangleHighlightWChanged(double value);
    void triangleHighlightChanged(QPointF value);
    void cyclideAChanged(double value);
    void cyclideEChanged(double value);
    void cyclideKChanged(double value);
    void cyclideSmoothChanged(bool value);
    void cylinderPlaneDiameterChanged(double value);
    void cylinderPlaneSlantChanged(double value);
    void cylinderPlaneDistanceChanged(double value);
    void cylinderPlaneSmoothChanged(bool value);
    void coonsDegreeUChanged(int value);
    void coonsDegreeVChanged(int value);
    void coonsSmoothChanged(bool value);

    // The window (mainWindow.cpp).
    void sampleRateChanged(int value);

    // The view and the keyboard (mainWindowView.cpp).
    void mouseDown(Qt::MouseButton button, QPointF point);
    void mouseUp();
    void mouseMove(QPointF point);
    void mouseWheel(int delta);
    void keyDown(int key);
    void keyUp(int key);
    void repaintPatch();

    // Menus and the selector (mainWindow.cpp).
    void clearPatch();
    void patchSelectionChanged(int index);
    void showHelp();
    void showAbout();
    void showAboutQt();

private:
    // The member that holds the surface of a kind.
    TPatch& surface(TPatchKind kind);
    // Makes kind the one shown: its kind and its surface change together, here only.
    void makeCurrent(TPatchKind kind);

    // Control pages.
    // Each page first copies its surface's values into its widgets, then connects them.
    void setUpBezierPage();
    void setUpCyclidePage();
    void setUpCylinderPlanePage();
    void setUpNurbsPage();
    void setUpTrianglePage();
    void setUpCoonsPage();
    void refreshNurbsControls();
    void fillKnotList(QListWidget* list, int dir);
    void submitKnotList(const QListWidget* list, int dir);
    void showNurbsDegreesAndCounts();
    // The triangle's highlight boxes are uncoupled while one of them sets the others.
    using TTriangleSlot = void (TMainWindow::*)(double);
    TTriangleSlot triangleCouplingSlot(const QDoubleSpinBox* box) const;
    void connectTriangleHighlightBox(QDoubleSpinBox* box);
    void disconnectTriangleHighlightBox(QDoubleSpinBox* box);
    void connectTriangleHighlightBoxes();
    void keepTriangleSum(double x, QDoubleSpinBox* partner, QDoubleSpinBox* dependent);
    // The page tests check the surfaces behind the controls.
    friend class TControlPagesTest;

    // View interaction.
    // The controls that a page offers for the highlighted point.
    struct THighlightControls {
        const QDoubleSpinBox* u;
        const QDoubleSpinBox* v;
        const QAbstractButton* isolines;
        const QAbstractButton* showHighlight;
    };

    TIndex pick(const QPointF& point);
    // Whether the index names a control point of the current patch: a net replaced while a
    // point is selected may no longer hold it, and the surfaces refuse such an index.
    bool namesControlPoint(const TIndex& index) const;
    void dragSelection(const QPointF& point);
    void rotateView(const QPointF& point);
    void hover(const QPointF& point);
    void showSelection();
    void editWeight(const QPointF& point);
    // All null for the kinds without a highlight.
    THighlightControls highlightControls() const;
    int drawFlags(bool showHighlight, bool showIsolines) const;

    TBezierPatch bezierPatch;
    TNurbsPatch nurbsPatch;
    TBezierTriangle bezierTriangle;
    TCyclide cyclide;
    TCylinderPlane cylinderPlane;
    TCoonsPatch coonsPatch;
    // The kind shown, which the window dispatches on, and its surface, which the view
    // picks, edits and draws through the patch interface; set together by makeCurrent.
    TPatchKind currentKind;
    TPatch* currentPatch;
    TIndex selectedPoint;
    bool moving;
    bool ctrlPressed;
    bool rotating;
    QPointF lastMousePos;
    double rotationSpeed;
};

#endif
