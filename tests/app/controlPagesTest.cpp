// The control pages of the main window: what each page shows at start, how its widgets
// drive its surface, and how many times the view is repainted for one change.

#include "mainWindow.h"
#include "windowTestSupport.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

// QtCore's hook for watching every signal emission, the one behind the test library's
// signal dump. A slot connected by member-function pointer cannot be watched directly,
// so the test watches the senders instead.
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject* caller, int signalOrMethodIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

namespace {

// Records every sender that emits while it is connected to the watched window. Cutting
// the connection at the emission keeps the slot from running and tells whether one was
// there: in the sound case there is nothing to cut, and nothing changes.
struct TEmissionWatch {
    static const QObject* receiver;
    static QStringList reached;

    static void noteEmission(QObject* caller, int, void**) {
        if (QObject::disconnect(caller, nullptr, receiver, nullptr))
            reached << caller->objectName();
    }
};
const QObject* TEmissionWatch::receiver = nullptr;
QStringList TEmissionWatch::reached;

// A window built in storage whose address is known before its constructor runs.
class TWatchedWindow {
public:
    TWatchedWindow() {
        TEmissionWatch::receiver = static_cast<QObject*>(reinterpret_cast<TMainWindow*>(storage));
        TEmissionWatch::reached.clear();
        QSignalSpyCallbackSet callbacks{&TEmissionWatch::noteEmission, nullptr, nullptr, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
        window = new (storage) TMainWindow();
        qt_register_signal_spy_callbacks(nullptr);
    }
    ~TWatchedWindow() { window->~TMainWindow(); }
    TWatchedWindow(const TWatchedWindow&) = delete;
    TWatchedWindow& operator=(const TWatchedWindow&) = delete;

    TMainWindow* get() const { return window; }

private:
    alignas(TMainWindow) unsigned char storage[sizeof(TMainWindow)];
    TMainWindow* window = nullptr;
};

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void compareRange(const QDoubleSpinBox* box, double minimum, double maximum, double value) {
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->value(), value);
}

// One change of a page's widget, the repaints it gives, and what its surface then holds.
struct TPageChange {
    const char* name;
    std::function<void(TMainWindow&)> apply;
    int repaintCount;
    // Empty where the repaint count is all there is to see.
    std::function<void(const TMainWindow&)> check = nullptr;
    // Done before the repaints are counted.
    std::function<void(TMainWindow&)> prepare = nullptr;
};

} // namespace

class TControlPagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructionRunsNoSlot();
    void startUpValues();
    void widgetsShowTheSurfaces();
    void cyclideBoundsFollowTheParameters_data();
    void cyclideBoundsFollowTheParameters();
    void triangleBoxesKeepTheirSum_data();
    void triangleBoxesKeepTheirSum();
    void triangleFrameSetsAllThreeBoxes_data();
    void triangleFrameSetsAllThreeBoxes();
    void highlightFramesSpanTheBoxRanges_data();
    void highlightFramesSpanTheBoxRanges();
    void knotListsUseGeneralFormat();
    void submittedKnotsReachThePatch();
    void oddKnotTextsAreSubmittedAndDrawn_data();
    void oddKnotTextsAreSubmittedAndDrawn();
    void spherePresetKeepsTheSphere();
    void everyChangeRepaintsOnce_data();
    void everyChangeRepaintsOnce();
    void slantNeverReachesZero();
    void boundaryValuesAreDrawn_data();
    void boundaryValuesAreDrawn();

private:
    QDoubleSpinBox* triangleBox(const QString& name) const;
    static const std::vector<TPageChange>& pageChanges();

    std::unique_ptr<TMainWindow> window;
    std::unique_ptr<QSignalSpy> repaints;
};

// Every test works on a shown window, since a hidden view does not paint.
void TControlPagesTest::init() {
    window = shownWindow();
    QVERIFY(window);
    repaints = std::make_unique<QSignalSpy>(window->RenderWidget, &TRenderWidget::repainting);
}

void TControlPagesTest::cleanup() {
    repaints.reset();
    window.reset();
}

QDoubleSpinBox* TControlPagesTest::triangleBox(const QString& name) const {
    return window->findChild<QDoubleSpinBox*>("TriangleHighlight" + name + "SpinBox");
}

void TControlPagesTest::constructionRunsNoSlot() {
    const TWatchedWindow watched;
    QCOMPARE(TEmissionWatch::reached, QStringList());

    // The watch itself sees a connected sender.
    QSignalSpyCallbackSet callbacks{&TEmissionWatch::noteEmission, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&callbacks);
    watched.get()->CoonsSmoothSurfaceButton->toggle();
    qt_register_signal_spy_callbacks(nullptr);
    QCOMPARE(TEmissionWatch::reached, QStringList{"CoonsSmoothSurfaceButton"});
}

void TControlPagesTest::startUpValues() {
    const QStringList defaultKnots{"0", "1", "2", "3", "4", "5"};
    QCOMPARE(itemTexts(window->NurbsKnotsUListWidget), defaultKnots);
    QCOMPARE(itemTexts(window->NurbsKnotsVListWidget), defaultKnots);
    QVERIFY(window->NurbsKnotsUListWidget->item(0)->flags() & Qt::ItemIsEditable);
    QVERIFY(window->NurbsKnotsVListWidget->item(5)->flags() & Qt::ItemIsEditable);

    // The form's 0.50 lies outside the default domain [2, 3] and moves to its middle.
    compareRange(window->NurbsHighlightUSpinBox, 2, 3, 2.5);
    compareRange(window->NurbsHighlightVSpinBox, 2, 3, 2.5);
    QCOMPARE(window->NurbsHighlightUSpinBox->text(), QString("2.50"));

    compareRange(window->CyclideKSpinBox, 0.2, 0.8, 0.3);
    QCOMPARE(window->CyclideASpinBox->minimum(), 0.2);
    QCOMPARE(window->CyclideASpinBox->value(), 0.8);
    QCOMPARE(window->CyclideESpinBox->maximum(), 0.8);
    QCOMPARE(window->CyclideESpinBox->value(), 0.2);
    QCOMPARE(window->CylinderDiameterSpinBox->value(), 0.2);
    QCOMPARE(window->CylinderDistanceSpinBox->value(), 0.1);
    QCOMPARE(window->PlaneSlantSpinBox->value(), 30.0);
    QCOMPARE(window->PlaneSlantSpinBox->minimum(), 0.01);

    for (const char* name : {"Triangle", "Bezier", "Nurbs", "Coons"})
        QVERIFY2(
            window->findChild<QPushButton*>(QString(name) + "SmoothSurfaceButton")->isChecked(),
            name);
    QVERIFY(!window->CyclideSmoothSurfaceButton->isChecked());
    QVERIFY(!window->CylinderPlaneSmoothSurfaceButton->isChecked());

    for (const char* name : {"U", "V", "W"})
        QCOMPARE(triangleBox(name)->value(), 0.33);
}

void TControlPagesTest::widgetsShowTheSurfaces() {
    QCOMPARE(window->BezierDegreeUSpinBox->value(), window->bezierPatch.degree(0));
    QCOMPARE(window->BezierDegreeVSpinBox->value(), window->bezierPatch.degree(1));
    QCOMPARE(window->NurbsDegreeUSpinBox->value(), window->nurbsPatch.degree(0));
    QCOMPARE(window->NurbsDegreeVSpinBox->value(), window->nurbsPatch.degree(1));
    QCOMPARE(window->NurbsControlPointsUSpinBox->value(), 3);
    QCOMPARE(window->NurbsControlPointsVSpinBox->value(), 3);
    QCOMPARE(window->TriangleDegreeSpinBox->value(), window->bezierTriangle.degree(0));
    QCOMPARE(window->CoonsDegreeUSpinBox->value(), window->coonsPatch.degree(0));
    QCOMPARE(window->CoonsDegreeVSpinBox->value(), window->coonsPatch.degree(1));
}

void TControlPagesTest::cyclideBoundsFollowTheParameters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("k");
    QTest::addColumn<int>("repaintCount");

    // A bound that passes k drags k along, and k's own slot repaints as well.
    QTest::newRow("a lowered below k") << "A" << 0.25 << 0.25 << 0.2 << 0.25 << 2;
    QTest::newRow("a raised") << "A" << 0.9 << 0.9 << 0.2 << 0.3 << 1;
    QTest::newRow("e raised above k") << "E" << 0.4 << 0.8 << 0.4 << 0.4 << 2;
    QTest::newRow("e lowered") << "E" << 0.1 << 0.8 << 0.1 << 0.3 << 1;
    QTest::newRow("k raised past a stops at a") << "K" << 0.95 << 0.8 << 0.2 << 0.8 << 1;
    QTest::newRow("k lowered past e stops at e") << "K" << 0.05 << 0.8 << 0.2 << 0.2 << 1;
}

void TControlPagesTest::cyclideBoundsFollowTheParameters() {
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(double, a);
    QFETCH(double, e);
    QFETCH(double, k);
    QFETCH(int, repaintCount);

    window->findChild<QDoubleSpinBox*>("Cyclide" + box + "SpinBox")->setValue(value);

    QCOMPARE(repaints->count(), repaintCount);
    QCOMPARE(window->CyclideASpinBox->value(), a);
    QCOMPARE(window->CyclideESpinBox->value(), e);
    QCOMPARE(window->CyclideKSpinBox->value(), k);
    QCOMPARE(window->cyclide.a(), a);
    QCOMPARE(window->cyclide.e(), e);
    QCOMPARE(window->cyclide.k(), k);
    compareRange(window->CyclideKSpinBox, e, a, k);
    QCOMPARE(window->CyclideASpinBox->minimum(), e);
    QCOMPARE(window->CyclideESpinBox->maximum(), a);
}

void TControlPagesTest::triangleBoxesKeepTheirSum_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("w");

    QTest::newRow("U 0.50 moves W") << "U" << 0.5 << 0.5 << 0.33 << 0.17;
    QTest::newRow("U 0.80 empties W and moves V") << "U" << 0.8 << 0.8 << 0.2 << 0.0;
    QTest::newRow("V 0.67 sums to exactly 1") << "V" << 0.67 << 0.33 << 0.67 << 0.0;
    QTest::newRow("V 0.10 moves W") << "V" << 0.1 << 0.33 << 0.1 << 0.57;
    QTest::newRow("W 0.90 empties V and moves U") << "W" << 0.9 << 0.1 << 0.0 << 0.9;
    QTest::newRow("W 0 moves V") << "W" << 0.0 << 0.33 << 0.67 << 0.0;
}

void TControlPagesTest::triangleBoxesKeepTheirSum() {
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(double, w);

    triangleBox(box)->setValue(value);

    QCOMPARE(triangleBox("U")->value(), u);
    QCOMPARE(triangleBox("V")->value(), v);
    QCOMPARE(triangleBox("W")->value(), w);
    QCOMPARE(repaints->count(), 1);
}

void TControlPagesTest::triangleFrameSetsAllThreeBoxes_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("w");

    QTest::newRow("centre") << QPointF(0.5, 0.5) << 0.25 << 0.25 << 0.5;
    QTest::newRow("bottom left is u") << QPointF(0, 0) << 1.0 << 0.0 << 0.0;
    QTest::newRow("bottom right is v") << QPointF(1, 0) << 0.0 << 1.0 << 0.0;
    QTest::newRow("top middle is w") << QPointF(0.5, 1) << 0.0 << 0.0 << 1.0;
    QTest::newRow("right of the triangle") << QPointF(0.9, 0.5) << 0.0 << 0.5 << 0.5;
    // Above or below the frame the pointer is held to the triangle's top corner or its
    // bottom edge.
    QTest::newRow("below the frame") << QPointF(0.5, -0.2) << 0.5 << 0.5 << 0.0;
    QTest::newRow("far below the frame") << QPointF(0.2, -3) << 0.8 << 0.2 << 0.0;
    QTest::newRow("above the frame") << QPointF(0.3, 1.4) << 0.0 << 0.0 << 1.0;
}

void TControlPagesTest::triangleFrameSetsAllThreeBoxes() {
    QFETCH(QPointF, point);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(double, w);

    emit window->TriangleHighlightFrame->mouseMove(point);

    QCOMPARE(triangleBox("U")->value(), u);
    QCOMPARE(triangleBox("V")->value(), v);
    QCOMPARE(triangleBox("W")->value(), w);
    QCOMPARE(repaints->count(), 1);

    // The coupling is back in place afterwards.
    repaints->clear();
    triangleBox("U")->setValue(0.4);
    QCOMPARE(triangleBox("U")->value() + triangleBox("V")->value() + triangleBox("W")->value(),
             1.0);
    QCOMPARE(repaints->count(), 1);
}

void TControlPagesTest::highlightFramesSpanTheBoxRanges_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("repaintCount");

    // One repaint per box whose value changes.
    QTest::newRow("NURBS across the domain") << "Nurbs" << QPointF(0.25, 0.75) << 2.25 << 2.75 << 2;
    QTest::newRow("NURBS middle changes nothing")
        << "Nurbs" << QPointF(0.5, 0.5) << 2.5 << 2.5 << 0;
    QTest::newRow("NURBS one box") << "Nurbs" << QPointF(1, 0.5) << 3.0 << 2.5 << 1;
    QTest::newRow("NURBS clamped") << "Nurbs" << QPointF(-1, 2) << 2.0 << 3.0 << 2;
    QTest::newRow("Bezier") << "Bezier" << QPointF(0.25, 0.75) << 0.25 << 0.75 << 2;
    QTest::newRow("Bezier one box") << "Bezier" << QPointF(0.5, 0.1) << 0.5 << 0.1 << 1;
    QTest::newRow("Bezier clamped") << "Bezier" << QPointF(1.5, -0.5) << 1.0 << 0.0 << 2;
}

void TControlPagesTest::highlightFramesSpanTheBoxRanges() {
    QFETCH(QString, page);
    QFETCH(QPointF, point);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(int, repaintCount);

    emit window->findChild<THighlightFrame*>(page + "HighlightFrame")->mouseMove(point);

    QCOMPARE(window->findChild<QDoubleSpinBox*>(page + "HighlightUSpinBox")->value(), u);
    QCOMPARE(window->findChild<QDoubleSpinBox*>(page + "HighlightVSpinBox")->value(), v);
    QCOMPARE(repaints->count(), repaintCount);
}

void TControlPagesTest::knotListsUseGeneralFormat() {
    window->nurbsPatch.setKnot(0, 1, 1.0 / 3);
    window->nurbsPatch.setKnot(0, 5, 2500000);
    window->NurbsDegreeVSpinBox->setValue(3);

    QCOMPARE(itemTexts(window->NurbsKnotsUListWidget),
             (QStringList{"0", "0.333333", "2", "3", "4", "2.5e+06"}));
    QCOMPARE(itemTexts(window->NurbsKnotsVListWidget),
             (QStringList{"0", "1", "2", "3", "4", "5", "6"}));

    // Submitting the lists unchanged sets the knots to the listed values.
    window->NurbsSubmitKnotsButton->click();
    QCOMPARE(window->nurbsPatch.knot(0, 1), 0.333333);
    QCOMPARE(window->nurbsPatch.knot(0, 5), 2500000.0);
    QCOMPARE(itemTexts(window->NurbsKnotsUListWidget),
             (QStringList{"0", "0.333333", "2", "3", "4", "2.5e+06"}));
}

void TControlPagesTest::submittedKnotsReachThePatch() {
    window->NurbsKnotsUListWidget->item(2)->setText("1");
    window->NurbsKnotsVListWidget->item(3)->setText("2.4");
    // Not a number: submitted as 0, which lies below its predecessor and is replaced.
    window->NurbsKnotsVListWidget->item(4)->setText("four");

    window->NurbsSubmitKnotsButton->click();

    const std::vector<double> expectedU{0, 1, 1, 3, 4, 5};
    const std::vector<double> expectedV{0, 1, 2, 2.4, 3, 5};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(window->nurbsPatch.knot(0, i), expectedU[i]);
        QCOMPARE(window->nurbsPatch.knot(1, i), expectedV[i]);
    }
    QCOMPARE(itemTexts(window->NurbsKnotsUListWidget), (QStringList{"0", "1", "1", "3", "4", "5"}));
    QCOMPARE(itemTexts(window->NurbsKnotsVListWidget),
             (QStringList{"0", "1", "2", "2.4", "3", "5"}));

    // The u domain is now [1, 3] and keeps u; the v domain [2, 2.4] leaves v outside, so v
    // goes to its middle.
    compareRange(window->NurbsHighlightUSpinBox, 1, 3, 2.5);
    compareRange(window->NurbsHighlightVSpinBox, 2, 2.4, 2.2);
}

// A user can type anything into the knot lists. A text that gives no finite number counts
// as not a number, 0, as "abc" does: one infinite or undefined knot would make every sample
// of the patch non-finite. Huge finite values stay numbers. With the highlight and the
// iso-lines on, every repaint then works through the odd knots without ending the program.
void TControlPagesTest::oddKnotTextsAreSubmittedAndDrawn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("knot"); // what the text counts as
    const struct {
        const char* text;
        double knot;
    } texts[] = {{"abc", 0}, {"inf", 0},       {"-inf", 0},
                 {"nan", 0}, {"1e308", 1e308}, {"-1e308", -1e308}};
    for (const auto& t : texts)
        for (const int item : {0, 2, 3, 5})
            QTest::addRow("%s at %d", t.text, item) << QString::fromUtf8(t.text) << item << t.knot;
}

void TControlPagesTest::oddKnotTextsAreSubmittedAndDrawn() {
    QFETCH(QString, text);
    QFETCH(int, item);
    QFETCH(double, knot);
    selectKind(*window, TPatchKind::Nurbs);
    window->NurbsShowHighlightButton->setChecked(true);
    window->NurbsIsolinesButton->setChecked(true);
    window->NurbsKnotsUListWidget->item(item)->setText(text);
    window->NurbsKnotsVListWidget->item(item)->setText(text);

    const int before = repaints->count();
    window->NurbsSubmitKnotsButton->click();
    QVERIFY(repaints->count() > before);
    QCOMPARE(window->NurbsKnotsUListWidget->count(), window->nurbsPatch.knotCount(0));

    // The lists held 0 to 5 but for the typed item: the patch holds what setKnot makes of
    // them with the item counted as the knot of its text.
    TNurbsPatch expected;
    for (int dir : {0, 1})
        for (int j = 0; j < expected.knotCount(dir); ++j)
            expected.setKnot(dir, j, j == item ? knot : double(j));
    for (int dir : {0, 1}) {
        QCOMPARE(window->nurbsPatch.knotCount(dir), expected.knotCount(dir));
        for (int j = 0; j < expected.knotCount(dir); ++j) {
            QVERIFY2(std::isfinite(window->nurbsPatch.knot(dir, j)),
                     qPrintable(QString("knot %1 in direction %2").arg(j).arg(dir)));
            QCOMPARE(window->nurbsPatch.knot(dir, j), expected.knot(dir, j));
        }
    }

    // The frame and the boxes keep working on whatever domain the knots give.
    emit window->NurbsHighlightFrame->mouseMove(QPointF(0.3, 0.7));
    window->NurbsHighlightUSpinBox->stepBy(3);
    window->RenderWidget->repaint();
}

void TControlPagesTest::spherePresetKeepsTheSphere() {
    window->NurbsSpherePresetButton->click();

    QCOMPARE(repaints->count(), 1);
    QCOMPARE(window->NurbsKnotsUListWidget->count(), 8);
    QCOMPARE(window->NurbsKnotsVListWidget->count(), 12);
    QCOMPARE(itemTexts(window->NurbsKnotsUListWidget),
             (QStringList{"0", "1", "1", "3", "3", "4", "4", "5"}));
    compareRange(window->NurbsHighlightUSpinBox, 1, 4, 2.5);
    compareRange(window->NurbsHighlightVSpinBox, 1, 5, 2.5);

    // The boxes tell the truth, and showing it did not rebuild the net.
    QCOMPARE(window->NurbsDegreeUSpinBox->value(), 2);
    QCOMPARE(window->NurbsDegreeVSpinBox->value(), 2);
    QCOMPARE(window->NurbsControlPointsUSpinBox->value(), 5);
    QCOMPARE(window->NurbsControlPointsVSpinBox->value(), 9);
    const TPoint4 northPole = window->nurbsPatch.controlPoint(TIndex(true, 0));
    QCOMPARE(northPole.x, 0.5);
    QCOMPARE(northPole.y, 0.5);
    QCOMPARE(northPole.z, 0.5);
    QCOMPARE(northPole.w, 1.0);

    // The boxes still work afterwards.
    window->NurbsControlPointsUSpinBox->setValue(4);
    QCOMPARE(window->nurbsPatch.controlPointCount(0), 4u);
    QCOMPARE(window->NurbsKnotsUListWidget->count(), 7);
}

// The changes are taken one at a time, each on a window of its own.
const std::vector<TPageChange>& TControlPagesTest::pageChanges() {
    using W = TMainWindow;
    static const std::vector<TPageChange> changes{
        {"Bezier degree U", [](W& w) { w.BezierDegreeUSpinBox->setValue(3); }, 1,
         [](const W& w) { QCOMPARE(w.bezierPatch.degree(0), 3); }},
        {"Bezier degree V", [](W& w) { w.BezierDegreeVSpinBox->setValue(4); }, 1},
        {"Bezier smooth", [](W& w) { w.BezierSmoothSurfaceButton->toggle(); }, 1,
         [](const W& w) { QCOMPARE(w.bezierPatch.isSmooth(), false); }},
        {"Bezier highlight U", [](W& w) { w.BezierHighlightUSpinBox->setValue(0.7); }, 1},
        {"Bezier highlight V", [](W& w) { w.BezierHighlightVSpinBox->setValue(0.2); }, 1},
        {"Bezier show highlight", [](W& w) { w.BezierShowHighlightButton->toggle(); }, 1},
        {"Bezier iso-lines", [](W& w) { w.BezierIsolinesButton->toggle(); }, 1},
        {"NURBS degree U", [](W& w) { w.NurbsDegreeUSpinBox->setValue(1); }, 1},
        {"NURBS degree V", [](W& w) { w.NurbsDegreeVSpinBox->setValue(1); }, 1},
        {"NURBS count U", [](W& w) { w.NurbsControlPointsUSpinBox->setValue(4); }, 1},
        {"NURBS count V", [](W& w) { w.NurbsControlPointsVSpinBox->setValue(5); }, 1,
         [](const W& w) { QCOMPARE(w.nurbsPatch.controlPointCount(1), 5u); }},
        // Degree 3 on 4 points: the u domain becomes [3, 4]; the U box moves onto its new
        // minimum and then to the middle, each move with its own repaint.
        {"NURBS degree U moving its box", [](W& w) { w.NurbsDegreeUSpinBox->setValue(3); }, 3,
         [](const W& w) { QCOMPARE(w.nurbsPatch.degree(0), 3); },
         [](W& w) { w.NurbsControlPointsUSpinBox->setValue(4); }},
        {"NURBS smooth", [](W& w) { w.NurbsSmoothSurfaceButton->toggle(); }, 1},
        {"NURBS highlight V", [](W& w) { w.NurbsHighlightVSpinBox->setValue(2.7); }, 1},
        {"NURBS show highlight", [](W& w) { w.NurbsShowHighlightButton->toggle(); }, 1},
        {"NURBS iso-lines", [](W& w) { w.NurbsIsolinesButton->toggle(); }, 1},
        {"NURBS submit", [](W& w) { w.NurbsSubmitKnotsButton->click(); }, 1},
        {"triangle degree", [](W& w) { w.TriangleDegreeSpinBox->setValue(4); }, 1,
         [](const W& w) { QCOMPARE(w.bezierTriangle.degree(0), 4); }},
        {"triangle smooth", [](W& w) { w.TriangleSmoothSurfaceButton->toggle(); }, 1},
        {"triangle show highlight", [](W& w) { w.TriangleShowHighlightButton->toggle(); }, 1},
        {"triangle iso-lines", [](W& w) { w.TriangleIsolinesButton->toggle(); }, 1},
        {"cyclide a", [](W& w) { w.CyclideASpinBox->setValue(0.9); }, 1},
        {"cyclide e", [](W& w) { w.CyclideESpinBox->setValue(0.25); }, 1},
        {"cyclide k", [](W& w) { w.CyclideKSpinBox->setValue(0.4); }, 1},
        {"cyclide smooth", [](W& w) { w.CyclideSmoothSurfaceButton->toggle(); }, 1,
         [](const W& w) { QCOMPARE(w.cyclide.isSmooth(), true); }},
        {"cylinder diameter", [](W& w) { w.CylinderDiameterSpinBox->setValue(0.3); }, 1,
         [](const W& w) { QCOMPARE(w.cylinderPlane.diameter(), 0.3); }},
        {"cylinder distance", [](W& w) { w.CylinderDistanceSpinBox->setValue(0.2); }, 1,
         [](const W& w) { QCOMPARE(w.cylinderPlane.distance(), 0.2); }},
        {"plane slant", [](W& w) { w.PlaneSlantSpinBox->setValue(45); }, 1,
         [](const W& w) { QCOMPARE(w.cylinderPlane.slant(), 45.0); }},
        {"cylinder-plane smooth", [](W& w) { w.CylinderPlaneSmoothSurfaceButton->toggle(); }, 1,
         [](const W& w) { QCOMPARE(w.cylinderPlane.isSmooth(), true); }},
        {"Coons degree U", [](W& w) { w.CoonsDegreeUSpinBox->setValue(4); }, 1,
         [](const W& w) { QCOMPARE(w.coonsPatch.degree(0), 4); }},
        {"Coons degree V", [](W& w) { w.CoonsDegreeVSpinBox->setValue(2); }, 1,
         [](const W& w) { QCOMPARE(w.coonsPatch.degree(1), 2); }},
        {"Coons smooth", [](W& w) { w.CoonsSmoothSurfaceButton->toggle(); }, 1,
         [](const W& w) { QCOMPARE(w.coonsPatch.isSmooth(), false); }},
    };
    return changes;
}

void TControlPagesTest::everyChangeRepaintsOnce_data() {
    QTest::addColumn<int>("change");
    const std::vector<TPageChange>& changes = pageChanges();
    for (std::size_t i = 0; i < changes.size(); ++i)
        QTest::newRow(changes[i].name) << int(i);
}

void TControlPagesTest::everyChangeRepaintsOnce() {
    QFETCH(int, change);
    const TPageChange& c = pageChanges().at(std::size_t(change));
    if (c.prepare)
        c.prepare(*window);
    repaints->clear();
    c.apply(*window);
    QCOMPARE(repaints->count(), c.repaintCount);
    if (c.check)
        c.check(*window);
}

// The blend refuses a slant of 0: the box stops at the smallest slant it shows, and the
// surface follows the box.
void TControlPagesTest::slantNeverReachesZero() {
    window->PlaneSlantSpinBox->setValue(0);
    QCOMPARE(window->PlaneSlantSpinBox->value(), 0.01);
    QCOMPARE(window->PlaneSlantSpinBox->text(), QString::fromUtf8("0.01°"));
    QCOMPARE(window->cylinderPlane.slant(), 0.01);
    QCOMPARE(repaints->count(), 1);

    window->PlaneSlantSpinBox->setValue(1);
    window->PlaneSlantSpinBox->stepDown();
    QCOMPARE(window->PlaneSlantSpinBox->value(), 0.01);
    QCOMPARE(window->cylinderPlane.slant(), 0.01);

    window->PlaneSlantSpinBox->setValue(89);
    QCOMPARE(window->cylinderPlane.slant(), 89.0);
}

// Every box driven to both ends of its range with its surface shown: no surface refuses
// what a page passes on, and every result is drawn.
void TControlPagesTest::boundaryValuesAreDrawn_data() {
    QTest::addColumn<TPatchKind>("kind");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("Bezier") << TPatchKind::Bezier
                            << QStringList{"BezierDegreeUSpinBox", "BezierDegreeVSpinBox"};
    // A degree at or above the count leaves a direction without a knot span.
    QTest::newRow("NURBS") << TPatchKind::Nurbs
                           << QStringList{"NurbsControlPointsUSpinBox", "NurbsDegreeUSpinBox",
                                          "NurbsControlPointsVSpinBox", "NurbsDegreeVSpinBox"};
    QTest::newRow("triangle") << TPatchKind::Triangle << QStringList{"TriangleDegreeSpinBox"};
    // Reaches e = k = a and the lowest values the bounds allow.
    QTest::newRow("cyclide") << TPatchKind::Cyclide
                             << QStringList{"CyclideKSpinBox", "CyclideESpinBox",
                                            "CyclideASpinBox"};
    QTest::newRow("cylinder-plane")
        << TPatchKind::CylinderPlane
        << QStringList{"PlaneSlantSpinBox", "CylinderDiameterSpinBox", "CylinderDistanceSpinBox"};
    QTest::newRow("Coons") << TPatchKind::Coons
                           << QStringList{"CoonsDegreeUSpinBox", "CoonsDegreeVSpinBox"};
}

void TControlPagesTest::boundaryValuesAreDrawn() {
    QFETCH(TPatchKind, kind);
    QFETCH(QStringList, boxes);

    selectKind(*window, kind);
    for (const QString& name : boxes) {
        auto* const box = window->findChild<QAbstractSpinBox*>(name);
        QVERIFY2(box, qPrintable(name));
        for (const int steps : {1000000, -1000000, 1000000, -1000000}) {
            const int before = repaints->count();
            box->stepBy(steps);
            QVERIFY2(repaints->count() > before, qPrintable(box->text() + " in " + name));
        }
    }
}

QTEST_MAIN(TControlPagesTest)
#include "controlPagesTest.moc"
