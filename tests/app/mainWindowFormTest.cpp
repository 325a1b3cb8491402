/*
 * Checks, object by object, the main window form that Ui::MainWindow::setupUi builds on a bare
 * QMainWindow. It covers names and exact classes, grid cells and box order, margins, spacers, size
 * policies, spin box ranges, button states, texts, buddies, menus, and the tab and focus order.
 * Each test function constructs its own Form, so no test sees another's changes; most are data
 * driven, with a _data function listing one row per object and the test finding that object by
 * name. initTestCase installs a message filter first, so the warning every form raises about its
 * style sheet image is dropped for all later forms. The page and selector checks use
 * patchKindIndex to map a patch kind to its selector item.
 */
#include "patchKind.h"
#include "ui_mainWindow.h"

#include <QtTest>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

// The form on a plain main window: whatever it does, it does without any window code.
struct Form {
    // setupUi creates every ui member below the window, so all of them can be found from window
    // with findChild and are deleted with it when the Form goes out of scope.
    Form() { ui.setupUi(&window); }

    QMainWindow window;
    Ui::MainWindow ui;
};

// name and className are string literals from the macro. member points into the Form the entry was
// built from, so an entry is valid only while that Form lives.
struct FormObject {
    const char* name;
    const char* className;
    QObject* member;
};

// A member must have the class it is listed with, not just one that converts to it.
#define FORM_OBJECT(member, cls)                                                                   \
    FormObject {                                                                                   \
#member, #cls, [&form] {                                                                   \
            static_assert(std::is_same<decltype(form.ui.member), cls*>::value, #member);           \
            return static_cast<QObject*>(form.ui.member);                                          \
        }()       \
    }

// Each entry is checked at compile time: if the ui member had a derived or different class,
// static_assert would stop the build and name the member. The immediately invoked lambda lets the
// static_assert sit inside a braced initialiser, and it captures form by reference because the
// macro refers to it by that name.
std::vector<FormObject> formObjects(Form& form) {
    return {
        FORM_OBJECT(ClearPatchAction, QAction),
        FORM_OBJECT(QuitAction, QAction),
        FORM_OBJECT(AboutAction, QAction),
        FORM_OBJECT(AboutQtAction, QAction),
        FORM_OBJECT(HelpAction, QAction),
        FORM_OBJECT(centralwidget, QWidget),
        FORM_OBJECT(horizontalLayout, QHBoxLayout),
        FORM_OBJECT(RenderWidget, TRenderWidget),
        FORM_OBJECT(ControlWidget, QWidget),
        FORM_OBJECT(gridLayout, QGridLayout),
        FORM_OBJECT(SamplesLabel, QLabel),
        FORM_OBJECT(SamplesSpinBox, QSpinBox),
        FORM_OBJECT(PatchComboBox, TCustomComboBox),
        FORM_OBJECT(StackedWidget, QStackedWidget),
        FORM_OBJECT(BezierPage, QWidget),
        FORM_OBJECT(gridLayout_3, QGridLayout),
        FORM_OBJECT(BezierDegreeULabel, QLabel),
        FORM_OBJECT(BezierDegreeUSpinBox, QSpinBox),
        FORM_OBJECT(BezierDegreeVLabel, QLabel),
        FORM_OBJECT(BezierDegreeVSpinBox, QSpinBox),
        FORM_OBJECT(BezierHighlightWidget, QWidget),
        FORM_OBJECT(gridLayout_2, QGridLayout),
        FORM_OBJECT(BezierHighlightLabel, QLabel),
        FORM_OBJECT(BezierHighlightFrame, THighlightFrame),
        FORM_OBJECT(BezierHighlightUSpinBox, QDoubleSpinBox),
        FORM_OBJECT(BezierHighlightVSpinBox, QDoubleSpinBox),
        FORM_OBJECT(BezierIsolinesButton, QPushButton),
        FORM_OBJECT(BezierSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(BezierShowHighlightButton, QPushButton),
        FORM_OBJECT(NurbsPage, QWidget),
        FORM_OBJECT(gridLayout_5, QGridLayout),
        FORM_OBJECT(NurbsDegreeULabel, QLabel),
        FORM_OBJECT(NurbsDegreeUSpinBox, QSpinBox),
        FORM_OBJECT(NurbsDegreeVLabel, QLabel),
        FORM_OBJECT(NurbsDegreeVSpinBox, QSpinBox),
        FORM_OBJECT(NurbsControlPointsULabel, QLabel),
        FORM_OBJECT(NurbsControlPointsUSpinBox, QSpinBox),
        FORM_OBJECT(NurbsControlPointsV, QLabel),
        FORM_OBJECT(NurbsControlPointsVSpinBox, QSpinBox),
        FORM_OBJECT(NurbsKnotsWidget, QWidget),
        FORM_OBJECT(verticalLayout_2, QVBoxLayout),
        FORM_OBJECT(NurbsKnotsLabel, QLabel),
        FORM_OBJECT(NurbsKnotsTabWidget, QTabWidget),
        FORM_OBJECT(NurbsKnotsUTab, QWidget),
        FORM_OBJECT(verticalLayout, QVBoxLayout),
        FORM_OBJECT(NurbsKnotsUListWidget, QListWidget),
        FORM_OBJECT(NurbsKnotsVTab, QWidget),
        FORM_OBJECT(verticalLayout_3, QVBoxLayout),
        FORM_OBJECT(NurbsKnotsVListWidget, QListWidget),
        FORM_OBJECT(NurbsSubmitKnotsButton, QPushButton),
        FORM_OBJECT(NurbsHighlightWidget, QWidget),
        FORM_OBJECT(gridLayout_4, QGridLayout),
        FORM_OBJECT(NurbsHighlightFrame, THighlightFrame),
        FORM_OBJECT(NurbsHighlightUSpinBox, QDoubleSpinBox),
        FORM_OBJECT(NurbsHighlightVSpinBox, QDoubleSpinBox),
        FORM_OBJECT(NurbsHighlightLabel, QLabel),
        FORM_OBJECT(NurbsIsolinesButton, QPushButton),
        FORM_OBJECT(NurbsSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(NurbsShowHighlightButton, QPushButton),
        FORM_OBJECT(NurbsSpherePresetButton, QPushButton),
        FORM_OBJECT(TrianglePage, QWidget),
        FORM_OBJECT(gridLayout_7, QGridLayout),
        FORM_OBJECT(TriangleDegreeLabel, QLabel),
        FORM_OBJECT(TriangleDegreeSpinBox, QSpinBox),
        FORM_OBJECT(TriangleHighlightWidget, QWidget),
        FORM_OBJECT(gridLayout_6, QGridLayout),
        FORM_OBJECT(TriangleHighlightLabel, QLabel),
        FORM_OBJECT(TriangleHighlightFrame, THighlightFrame),
        FORM_OBJECT(TriangleHighlightUSpinBox, QDoubleSpinBox),
        FORM_OBJECT(TriangleHighlightVSpinBox, QDoubleSpinBox),
        FORM_OBJECT(TriangleHighlightWSpinBox, QDoubleSpinBox),
        FORM_OBJECT(TriangleIsolinesButton, QPushButton),
        FORM_OBJECT(TriangleSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(TriangleShowHighlightButton, QPushButton),
        FORM_OBJECT(CyclidePage, QWidget),
        FORM_OBJECT(gridLayout_8, QGridLayout),
        FORM_OBJECT(CyclideALabel, QLabel),
        FORM_OBJECT(CyclideASpinBox, QDoubleSpinBox),
        FORM_OBJECT(CyclideKLabel, QLabel),
        FORM_OBJECT(CyclideKSpinBox, QDoubleSpinBox),
        FORM_OBJECT(CyclideSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(CyclideESpinBox, QDoubleSpinBox),
        FORM_OBJECT(CyclideELabel, QLabel),
        FORM_OBJECT(CylinderPlanePage, QWidget),
        FORM_OBJECT(gridLayout_9, QGridLayout),
        FORM_OBJECT(CylinderDiameterLabel, QLabel),
        FORM_OBJECT(CylinderDiameterSpinBox, QDoubleSpinBox),
        FORM_OBJECT(CylinderDistanceLabel, QLabel),
        FORM_OBJECT(CylinderDistanceSpinBox, QDoubleSpinBox),
        FORM_OBJECT(PlaneSlantLabel, QLabel),
        FORM_OBJECT(PlaneSlantSpinBox, QDoubleSpinBox),
        FORM_OBJECT(CylinderPlaneSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(CoonsPage, QWidget),
        FORM_OBJECT(gridLayout_10, QGridLayout),
        FORM_OBJECT(CoonsDegreeULabel, QLabel),
        FORM_OBJECT(CoonsDegreeUSpinBox, QSpinBox),
        FORM_OBJECT(CoonsDegreeVLabel, QLabel),
        FORM_OBJECT(CoonsDegreeVSpinBox, QSpinBox),
        FORM_OBJECT(CoonsSmoothSurfaceButton, QPushButton),
        FORM_OBJECT(Menubar, QMenuBar),
        FORM_OBJECT(FileMenu, QMenu),
        FORM_OBJECT(HelpMenu, QMenu),
        FORM_OBJECT(StatusBar, QStatusBar),
    };
}

#undef FORM_OBJECT

// Looks up a descendant of the window of class T by object name. A missing object stops the whole
// test run with qFatal rather than failing one row, so this suits lookups that the rest of the
// function cannot do without.
template <typename T> T* child(Form& form, const char* name) {
    T* found = form.window.findChild<T*>(QString::fromUtf8(name));
    if (!found) {
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    }
    return found;
}

// Shorthand for child<QWidget>, used where only the widget's identity is compared.
QWidget* widget(Form& form, const char* name) {
    return child<QWidget>(form, name);
}

// The margins a layout has when the form leaves a side to the style.
QMargins styleMargins() {
    // The layout is set on a widget inside a window, as the form's own layouts are, so its default
    // margins are the ones those layouts get on sides the form leaves unset.
    QWidget window;
    QWidget inner(&window);
    QGridLayout layout(&inner);
    return layout.contentsMargins();
}

// The intended Tab order of the form's input widgets, page by page; tabOrderFollowsTheChain
// expects them in this order along the focus chain. Labels, layouts and some buttons, such as the
// show-highlight buttons and the sphere preset, are not listed and may sit anywhere between them.
const char* const tabChain[] = {"PatchComboBox",
                                "SamplesSpinBox",
                                "BezierDegreeUSpinBox",
                                "BezierDegreeVSpinBox",
                                "BezierHighlightUSpinBox",
                                "BezierHighlightVSpinBox",
                                "BezierIsolinesButton",
                                "BezierSmoothSurfaceButton",
                                "NurbsDegreeUSpinBox",
                                "NurbsDegreeVSpinBox",
                                "NurbsControlPointsUSpinBox",
                                "NurbsControlPointsVSpinBox",
                                "NurbsKnotsTabWidget",
                                "NurbsKnotsUListWidget",
                                "NurbsKnotsVListWidget",
                                "NurbsSubmitKnotsButton",
                                "NurbsHighlightUSpinBox",
                                "NurbsHighlightVSpinBox",
                                "NurbsIsolinesButton",
                                "NurbsSmoothSurfaceButton",
                                "TriangleDegreeSpinBox",
                                "TriangleHighlightUSpinBox",
                                "TriangleHighlightVSpinBox",
                                "TriangleHighlightWSpinBox",
                                "TriangleIsolinesButton",
                                "TriangleSmoothSurfaceButton",
                                "CyclideASpinBox",
                                "CyclideKSpinBox",
                                "CyclideSmoothSurfaceButton",
                                "CylinderDiameterSpinBox",
                                "CylinderDistanceSpinBox",
                                "PlaneSlantSpinBox",
                                "CylinderPlaneSmoothSurfaceButton",
                                "CoonsDegreeUSpinBox",
                                "CoonsDegreeVSpinBox"};

} // namespace

// Lets QMargins be used as a column type in layoutMargins_data.
Q_DECLARE_METATYPE(QMargins)

class MainWindowFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyObjectHasItsNameAndClass_data();
    void everyObjectHasItsNameAndClass();
    void windowIsNamedAndSized();
    void windowThatHasANameKeepsIt();
    void widgetsSitInTheirCells_data();
    void widgetsSitInTheirCells();
    void boxLayoutsHoldTheirItemsInOrder_data();
    void boxLayoutsHoldTheirItemsInOrder();
    void centralWidgetHoldsTheControlGrid();
    void layoutMargins_data();
    void layoutMargins();
    void spacers_data();
    void spacers();
    void sizePolicies_data();
    void sizePolicies();
    void integerBoxes_data();
    void integerBoxes();
    void decimalBoxes_data();
    void decimalBoxes();
    void planeSlantShowsDegrees();
    void buttons_data();
    void buttons();
    void highlightFrames_data();
    void highlightFrames();
    void knotLists_data();
    void knotLists();
    void texts_data();
    void texts();
    void selectorListsTheSixKindsInOrder();
    void choosingAnItemShowsItsPage();
    void startsOnFirstPageAndFirstTab();
    void menusAndStatusBar();
    void buddies_data();
    void buddies();
    void tabOrderFollowsTheChain();
    void focusChainReachesEveryWidget();
    void tabKeyWalksTheNurbsPage();
};

namespace {

// Set once by initTestCase to the handler that was in place before; every message that is not
// dropped is passed on to it.
QtMessageHandler testLibHandler = nullptr;

// The Bézier frame's style sheet names an image that the program does not ship, and every
// form built says so; everything else is reported as usual.
void dropMissingImageWarning(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    // Only this exact text is dropped; another missing image or any other warning still reaches
    // the previous handler.
    if (message != "Could not create pixmap from :/images/triangle.svg") {
        testLibHandler(type, context, message);
    }
}

} // namespace

void MainWindowFormTest::initTestCase() {
    // initTestCase runs before every _data function and test, so forms built anywhere in the run
    // are filtered.
    testLibHandler = qInstallMessageHandler(dropMissingImageWarning);
}

// A throwaway Form is built only to read the listed names. Each row carries just the name, because
// the member pointers belong to that Form and die with it.
void MainWindowFormTest::everyObjectHasItsNameAndClass_data() {
    QTest::addColumn<QString>("name");
    Form form;
    for (const FormObject& object : formObjects(form)) {
        QTest::newRow(object.name) << QString::fromUtf8(object.name);
    }
}

void MainWindowFormTest::everyObjectHasItsNameAndClass() {
    QFETCH(QString, name);
    Form form;
    // The pointers are taken again from this row's own Form.
    const std::vector<FormObject> objects = formObjects(form);
    // Rows are named from this same list, so an entry dropped from it would produce no row at all;
    // the count checked in every row catches a list that lost or gained entries.
    QCOMPARE(objects.size(), std::size_t(103)); // and five spacers, which have no name
    const auto listed = std::find_if(objects.begin(), objects.end(), [&](const FormObject& o) {
        return name == QString::fromUtf8(o.name);
    });
    QVERIFY(listed != objects.end());
    const FormObject& object = *listed;
    // findChildren searches the whole tree, so exactly one match rules out a duplicate name
    // anywhere in the form, not only among the listed objects.
    const QList<QObject*> found = form.window.findChildren<QObject*>(name);
    QVERIFY2(found.size() == 1, object.name);
    QVERIFY2(found.first() == object.member, object.name);
    // metaObject gives the runtime class, so a subclass would fail here, matching the exact type
    // that static_assert already required of the declaration.
    QCOMPARE(object.member->metaObject()->className(), object.className);
}

void MainWindowFormTest::windowIsNamedAndSized() {
    Form form;
    QCOMPARE(form.window.objectName(), QString("MainWindow"));
    // 900 x 781 is the size that setupUi gives the window.
    QCOMPARE(form.window.size(), QSize(900, 781));
}

void MainWindowFormTest::windowThatHasANameKeepsIt() {
    QMainWindow window;
    // The window is named and sized in advance. setupUi is expected to keep the name but still
    // apply its own size in place of 300 x 200.
    window.setObjectName("TessalineWindow");
    window.resize(300, 200);
    Ui::MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QString("TessalineWindow"));
    QCOMPARE(window.size(), QSize(900, 781));
}

void MainWindowFormTest::widgetsSitInTheirCells_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span
    const struct {
        const char* widget;
        const char* layout;
        int row, column, rowSpan, columnSpan;
    } cells[] = {
        {"SamplesLabel", "gridLayout", 1, 0, 1, 1},
        {"SamplesSpinBox", "gridLayout", 1, 1, 1, 1},
        {"PatchComboBox", "gridLayout", 0, 0, 1, 2},
        {"StackedWidget", "gridLayout", 2, 0, 1, 2},
        {"BezierDegreeULabel", "gridLayout_3", 0, 0, 1, 1},
        {"BezierDegreeUSpinBox", "gridLayout_3", 0, 1, 1, 1},
        {"BezierDegreeVLabel", "gridLayout_3", 1, 0, 1, 1},
        {"BezierDegreeVSpinBox", "gridLayout_3", 1, 1, 1, 1},
        {"BezierHighlightWidget", "gridLayout_3", 3, 0, 1, 2},
        {"BezierHighlightLabel", "gridLayout_2", 0, 0, 1, 2},
        {"BezierHighlightFrame", "gridLayout_2", 1, 0, 1, 2},
        {"BezierHighlightUSpinBox", "gridLayout_2", 2, 0, 1, 1},
        {"BezierHighlightVSpinBox", "gridLayout_2", 2, 1, 1, 1},
        {"BezierShowHighlightButton", "gridLayout_3", 4, 0, 1, 2},
        {"BezierIsolinesButton", "gridLayout_3", 5, 0, 1, 2},
        {"BezierSmoothSurfaceButton", "gridLayout_3", 6, 0, 1, 2},
        {"NurbsDegreeULabel", "gridLayout_5", 0, 0, 1, 1},
        {"NurbsDegreeUSpinBox", "gridLayout_5", 0, 1, 1, 1},
        {"NurbsDegreeVLabel", "gridLayout_5", 1, 0, 1, 1},
        {"NurbsDegreeVSpinBox", "gridLayout_5", 1, 1, 1, 1},
        {"NurbsControlPointsULabel", "gridLayout_5", 2, 0, 1, 1},
        {"NurbsControlPointsUSpinBox", "gridLayout_5", 2, 1, 1, 1},
        {"NurbsControlPointsV", "gridLayout_5", 3, 0, 1, 1},
        {"NurbsControlPointsVSpinBox", "gridLayout_5", 3, 1, 1, 1},
        {"NurbsKnotsWidget", "gridLayout_5", 4, 0, 1, 2},
        {"NurbsHighlightWidget", "gridLayout_5", 5, 0, 1, 2},
        {"NurbsHighlightLabel", "gridLayout_4", 0, 0, 1, 2},
        {"NurbsHighlightFrame", "gridLayout_4", 1, 0, 1, 2},
        {"NurbsHighlightUSpinBox", "gridLayout_4", 2, 0, 1, 1},
        {"NurbsHighlightVSpinBox", "gridLayout_4", 2, 1, 1, 1},
        {"NurbsSpherePresetButton", "gridLayout_5", 6, 0, 1, 2},
        {"NurbsShowHighlightButton", "gridLayout_5", 7, 0, 1, 2},
        {"NurbsIsolinesButton", "gridLayout_5", 8, 0, 1, 2},
        {"NurbsSmoothSurfaceButton", "gridLayout_5", 9, 0, 1, 2},
        {"TriangleDegreeLabel", "gridLayout_7", 0, 0, 1, 1},
        {"TriangleDegreeSpinBox", "gridLayout_7", 0, 1, 1, 1},
        {"TriangleHighlightWidget", "gridLayout_7", 2, 0, 1, 2},
        {"TriangleHighlightLabel", "gridLayout_6", 0, 0, 1, 1},
        {"TriangleHighlightFrame", "gridLayout_6", 1, 0, 1, 3},
        {"TriangleHighlightUSpinBox", "gridLayout_6", 2, 0, 1, 1},
        {"TriangleHighlightVSpinBox", "gridLayout_6", 2, 1, 1, 1},
        {"TriangleHighlightWSpinBox", "gridLayout_6", 2, 2, 1, 1},
        {"TriangleShowHighlightButton", "gridLayout_7", 3, 0, 1, 2},
        {"TriangleIsolinesButton", "gridLayout_7", 4, 0, 1, 2},
        {"TriangleSmoothSurfaceButton", "gridLayout_7", 5, 0, 1, 2},
        {"CyclideALabel", "gridLayout_8", 0, 0, 1, 1},
        {"CyclideASpinBox", "gridLayout_8", 0, 2, 1, 1},
        {"CyclideELabel", "gridLayout_8", 1, 0, 1, 1},
        {"CyclideESpinBox", "gridLayout_8", 1, 2, 1, 1},
        {"CyclideKLabel", "gridLayout_8", 2, 0, 1, 1},
        {"CyclideKSpinBox", "gridLayout_8", 2, 2, 1, 1},
        {"CyclideSmoothSurfaceButton", "gridLayout_8", 5, 0, 1, 3},
        {"CylinderDiameterLabel", "gridLayout_9", 0, 0, 1, 1},
        {"CylinderDiameterSpinBox", "gridLayout_9", 0, 2, 1, 1},
        {"CylinderDistanceLabel", "gridLayout_9", 1, 0, 1, 1},
        {"CylinderDistanceSpinBox", "gridLayout_9", 1, 2, 1, 1},
        {"PlaneSlantLabel", "gridLayout_9", 2, 0, 1, 1},
        {"PlaneSlantSpinBox", "gridLayout_9", 2, 2, 1, 1},
        {"CylinderPlaneSmoothSurfaceButton", "gridLayout_9", 4, 0, 1, 3},
        {"CoonsDegreeULabel", "gridLayout_10", 0, 0, 1, 1},
        {"CoonsDegreeUSpinBox", "gridLayout_10", 0, 1, 1, 1},
        {"CoonsDegreeVLabel", "gridLayout_10", 1, 0, 1, 1},
        {"CoonsDegreeVSpinBox", "gridLayout_10", 1, 1, 1, 1},
        {"CoonsSmoothSurfaceButton", "gridLayout_10", 3, 0, 1, 2},
    };
    // QRect packs the cell as x = column, y = row, width = column span and height = row span. For
    // example, PatchComboBox at row 0, column 0 spanning two columns becomes QRect(0, 0, 2, 1).
    for (const auto& c : cells) {
        QTest::newRow(c.widget) << c.widget << c.layout
                                << QRect(c.column, c.row, c.columnSpan, c.rowSpan);
    }
}

void MainWindowFormTest::widgetsSitInTheirCells() {
    QFETCH(QString, widget);
    QFETCH(QString, layout);
    QFETCH(QRect, cell);
    Form form;
    // findChild with a QString searches by object name at any depth.
    auto* grid = form.window.findChild<QGridLayout*>(layout);
    QVERIFY(grid);
    QWidget* w = form.window.findChild<QWidget*>(widget);
    QVERIFY(w);
    // Each widget is a child of the container whose layout holds it.
    QCOMPARE(w->parentWidget(), grid->parentWidget());
    // indexOf is -1 when the widget is not an item of this grid, even if another layout on the
    // same page holds it.
    const int index = grid->indexOf(w);
    QVERIFY(index >= 0);
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // getItemPosition fills row and column first; they are repacked in the same order as in the
    // data so that one QRect comparison covers all four.
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
}

void MainWindowFormTest::boxLayoutsHoldTheirItemsInOrder_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("horizontalLayout")
        << "horizontalLayout"
        << "centralwidget" << QStringList{"RenderWidget", "ControlWidget"};
    QTest::newRow("verticalLayout_2")
        << "verticalLayout_2"
        << "NurbsKnotsWidget"
        << QStringList{"NurbsKnotsLabel", "NurbsKnotsTabWidget", "NurbsSubmitKnotsButton"};
    QTest::newRow("verticalLayout") << "verticalLayout"
                                    << "NurbsKnotsUTab" << QStringList{"NurbsKnotsUListWidget"};
    QTest::newRow("verticalLayout_3") << "verticalLayout_3"
                                      << "NurbsKnotsVTab" << QStringList{"NurbsKnotsVListWidget"};
}

void MainWindowFormTest::boxLayoutsHoldTheirItemsInOrder() {
    QFETCH(QString, layout);
    QFETCH(QString, container);
    QFETCH(QStringList, items);
    Form form;
    // A layout set on a widget has that widget as parentWidget, so this checks which container
    // owns the box.
    auto* box = child<QBoxLayout>(form, qPrintable(layout));
    QCOMPARE(box->parentWidget(), widget(form, qPrintable(container)));
    // Comparing the count first makes the loop cover every item, so an extra widget or spacer
    // fails here.
    QCOMPARE(box->count(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(box->itemAt(i)->widget(), widget(form, qPrintable(items[i])));
        // A stretch of 0 means no item was given a larger share of spare room.
        QCOMPARE(box->stretch(i), 0);
    }
}

void MainWindowFormTest::centralWidgetHoldsTheControlGrid() {
    Form form;
    QCOMPARE(form.window.centralWidget(), form.ui.centralwidget);
    // The control grid is the layout of ControlWidget, which is the right-hand item of the central
    // widget's horizontal box.
    QCOMPARE(child<QLayout>(form, "gridLayout")->parentWidget(), form.ui.ControlWidget);
}

void MainWindowFormTest::layoutMargins_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QMargins>("margins"); // -1: the style's
    // Example: verticalLayout {-1, 9, -1, -1} expects the style's left, right and bottom margins
    // with a top margin of 9.
    const struct {
        const char* layout;
        QMargins margins;
    } layouts[] = {
        {"horizontalLayout", {0, 0, 0, 0}},  {"gridLayout", {-1, -1, -1, -1}},
        {"gridLayout_3", {0, 0, 0, 0}},      {"gridLayout_2", {0, 0, 0, 9}},
        {"gridLayout_5", {0, 0, 0, 0}},      {"verticalLayout_2", {0, 9, 0, 9}},
        {"verticalLayout", {-1, 9, -1, -1}}, {"verticalLayout_3", {-1, -1, -1, -1}},
        {"gridLayout_4", {0, 0, 0, 9}},      {"gridLayout_7", {0, 0, 0, 0}},
        {"gridLayout_6", {0, -1, 0, -1}},    {"gridLayout_8", {0, 0, 0, 0}},
        {"gridLayout_9", {0, -1, 0, 0}},     {"gridLayout_10", {0, 0, 0, 0}},
    };
    for (const auto& l : layouts) {
        QTest::newRow(l.layout) << l.layout << l.margins;
    }
}

void MainWindowFormTest::layoutMargins() {
    QFETCH(QString, layout);
    QFETCH(QMargins, margins);
    Form form;
    auto* found = form.window.findChild<QLayout*>(layout);
    QVERIFY(found);
    const QMargins style = styleMargins();
    // Each side is resolved on its own: -1 takes the style's value, and any other number must
    // match exactly, so 0 and 9 are checked as given.
    const auto side = [](int wanted, int styled) { return wanted == -1 ? styled : wanted; };
    const QMargins expected(side(margins.left(), style.left()), side(margins.top(), style.top()),
                            side(margins.right(), style.right()),
                            side(margins.bottom(), style.bottom()));
    QCOMPARE(found->contentsMargins(), expected);
}

void MainWindowFormTest::spacers_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("height");
    // Cells are QRect(column, row, column span, row span), so the Bézier spacer sits at row 2,
    // column 0 across two columns. The last column is the spacer's preferred height; its width is
    // checked as 20.
    QTest::newRow("Bézier") << "gridLayout_3" << QRect(0, 2, 2, 1) << 40;
    QTest::newRow("triangle") << "gridLayout_7" << QRect(0, 1, 1, 1) << 320;
    QTest::newRow("cyclide") << "gridLayout_8" << QRect(1, 4, 1, 1) << 473;
    QTest::newRow("cylinder-plane") << "gridLayout_9" << QRect(1, 3, 1, 1) << 464;
    QTest::newRow("Coons") << "gridLayout_10" << QRect(0, 2, 1, 1) << 539;
}

void MainWindowFormTest::spacers() {
    QFETCH(QString, layout);
    QFETCH(QRect, cell);
    QFETCH(int, height);
    Form form;
    // Spacers have no object name, so they are reached through the ui members rather than
    // findChild, keyed by the layout that holds each one.
    const std::map<QString, QSpacerItem*> spacers = {
        {"gridLayout_3", form.ui.BezierSpacer},  {"gridLayout_7", form.ui.TriangleSpacer},
        {"gridLayout_8", form.ui.CyclideSpacer}, {"gridLayout_9", form.ui.CylinderPlaneSpacer},
        {"gridLayout_10", form.ui.CoonsSpacer},
    };
    // at throws if a row names a layout that has no entry in this map.
    QSpacerItem* spacer = spacers.at(layout);
    auto* grid = form.window.findChild<QGridLayout*>(layout);
    QVERIFY(grid);
    const int index = grid->indexOf(spacer);
    QVERIFY(index >= 0);
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    // A spacer item's sizeHint is the size it was created with.
    QCOMPARE(spacer->sizeHint(), QSize(20, height));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    // Minimum width with Expanding height lets the spacer take spare vertical room and push the
    // rows after it toward the bottom.
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void MainWindowFormTest::sizePolicies_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QSizePolicy>("policy");
    // Row labels may grow wider than their hint and otherwise keep their preferred size.
    QSizePolicy rowLabel(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    QSizePolicy view(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // QSizePolicy equality also compares stretch factors, so the render view's horizontal stretch
    // of 1 is part of the check.
    view.setHorizontalStretch(1);
    const QSizePolicy knots(QSizePolicy::Preferred, QSizePolicy::Expanding);
    const QSizePolicy frame(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Every label that sits beside a spin box shares this one policy.
    for (const char* label :
         {"SamplesLabel", "BezierDegreeULabel", "BezierDegreeVLabel", "NurbsDegreeULabel",
          "NurbsDegreeVLabel", "NurbsControlPointsULabel", "NurbsControlPointsV",
          "TriangleDegreeLabel", "CyclideALabel", "CyclideKLabel", "CyclideELabel",
          "CylinderDiameterLabel", "CylinderDistanceLabel", "PlaneSlantLabel", "CoonsDegreeULabel",
          "CoonsDegreeVLabel"}) {
        QTest::newRow(label) << label << rowLabel;
    }
    QTest::newRow("RenderWidget") << "RenderWidget" << view;
    QTest::newRow("NurbsKnotsWidget") << "NurbsKnotsWidget" << knots;
    for (const char* name :
         {"BezierHighlightFrame", "NurbsHighlightFrame", "TriangleHighlightFrame"}) {
        QTest::newRow(name) << name << frame;
    }
}

void MainWindowFormTest::sizePolicies() {
    QFETCH(QString, widget);
    QFETCH(QSizePolicy, policy);
    Form form;
    QWidget* w = form.window.findChild<QWidget*>(widget);
    QVERIFY(w);
    QCOMPARE(w->sizePolicy(), policy);
}

void MainWindowFormTest::integerBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    const struct {
        const char* box;
        int minimum, maximum, value;
    } boxes[] = {
        {"SamplesSpinBox", 2, 99, 2},
        {"BezierDegreeUSpinBox", 1, 40, 1},
        {"BezierDegreeVSpinBox", 1, 40, 1},
        {"NurbsDegreeUSpinBox", 1, 99, 1},
        {"NurbsDegreeVSpinBox", 1, 99, 1},
        {"NurbsControlPointsUSpinBox", 2, 99, 2},
        {"NurbsControlPointsVSpinBox", 2, 99, 2},
        {"TriangleDegreeSpinBox", 1, 99, 1},
        {"CoonsDegreeUSpinBox", 1, 99, 3},
        {"CoonsDegreeVSpinBox", 1, 99, 3},
    };
    for (const auto& b : boxes) {
        QTest::newRow(b.box) << b.box << b.minimum << b.maximum << b.value;
    }
}

void MainWindowFormTest::integerBoxes() {
    QFETCH(QString, box);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    Form form;
    // findChild<QSpinBox*> returns null for an object that has the right name but another class,
    // so a wrong class fails at the next line.
    auto* spin = form.window.findChild<QSpinBox*>(box);
    QVERIFY(spin);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->singleStep(), 1);
    // The box stops at its ends.
    spin->setValue(minimum);
    // Setting a bound and then stepping past it pins the bound exactly. If the real minimum were
    // lower, stepDown would go below it; if it were higher, setValue would clamp to it and the
    // compare would fail. For example, SamplesSpinBox is set to 2 and stepDown keeps 2.
    spin->stepDown();
    QCOMPARE(spin->value(), minimum);
    spin->setValue(maximum);
    spin->stepUp();
    QCOMPARE(spin->value(), maximum);
}

// shown is the text the box displays for its start value, with two decimals and any suffix, for
// example 30.00° for the plane slant.
void MainWindowFormTest::decimalBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    const struct {
        const char* box;
        double minimum, maximum, step, value;
        const char* shown;
    } boxes[] = {
        {"BezierHighlightUSpinBox", 0.0, 1.0, 0.1, 0.5, "0.50"},
        {"BezierHighlightVSpinBox", 0.0, 1.0, 0.1, 0.5, "0.50"},
        {"NurbsHighlightUSpinBox", 0.0, 1.0, 0.1, 0.5, "0.50"},
        {"NurbsHighlightVSpinBox", 0.0, 1.0, 0.1, 0.5, "0.50"},
        {"TriangleHighlightUSpinBox", 0.0, 1.0, 0.1, 0.33, "0.33"},
        {"TriangleHighlightVSpinBox", 0.0, 1.0, 0.1, 0.33, "0.33"},
        {"TriangleHighlightWSpinBox", 0.0, 1.0, 0.1, 0.33, "0.33"},
        {"CyclideASpinBox", 0.0, 99.99, 0.05, 0.0, "0.00"},
        {"CyclideESpinBox", 0.01, 99.99, 0.05, 0.01, "0.01"},
        {"CyclideKSpinBox", 0.0, 99.99, 0.05, 0.0, "0.00"},
        {"CylinderDiameterSpinBox", 0.01, 99.99, 0.1, 0.1, "0.10"},
        {"CylinderDistanceSpinBox", 0.01, 99.99, 0.1, 0.1, "0.10"},
        {"PlaneSlantSpinBox", 0.0, 89.0, 1.0, 30.0, "30.00°"},
    };
    for (const auto& b : boxes) {
        QTest::newRow(b.box) << b.box << b.minimum << b.maximum << b.step << b.value
                             << QString::fromUtf8(b.shown);
    }
}

void MainWindowFormTest::decimalBoxes() {
    QFETCH(QString, box);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, shown);
    Form form;
    auto* spin = form.window.findChild<QDoubleSpinBox*>(box);
    QVERIFY(spin);
    // QCOMPARE on doubles allows a tiny relative difference, so values such as 0.33 and 99.99
    // match despite binary rounding.
    QCOMPARE(spin->decimals(), 2);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->singleStep(), step);
    QCOMPARE(spin->value(), value);
    // text includes prefix and suffix and is formatted with the box's two decimals.
    QCOMPARE(spin->text(), shown);
    // The box stops at its ends.
    spin->setValue(minimum);
    spin->stepDown();
    QCOMPARE(spin->value(), minimum);
    spin->setValue(maximum);
    spin->stepUp();
    QCOMPARE(spin->value(), maximum);
}

void MainWindowFormTest::planeSlantShowsDegrees() {
    Form form;
    QDoubleSpinBox* slant = form.ui.PlaneSlantSpinBox;
    // The suffix is the degree sign alone with no prefix, so stepping 30 by the single step of 1.0
    // shows 31.00 followed by it.
    QCOMPARE(slant->suffix(), QString::fromUtf8("\u00b0"));
    QCOMPARE(slant->prefix(), QString());
    slant->stepUp();
    QCOMPARE(slant->text(), QString::fromUtf8("31.00\u00b0"));
}

void MainWindowFormTest::buttons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    for (const char* smooth : {"BezierSmoothSurfaceButton", "NurbsSmoothSurfaceButton",
                               "TriangleSmoothSurfaceButton", "CyclideSmoothSurfaceButton",
                               "CylinderPlaneSmoothSurfaceButton", "CoonsSmoothSurfaceButton"}) {
        // Smooth-surface buttons are toggles that start on, iso-line and highlight buttons are
        // toggles that start off, and the two plain buttons cannot be checked.
        QTest::newRow(smooth) << smooth << true << true;
    }
    for (const char* toggle :
         {"BezierIsolinesButton", "NurbsIsolinesButton", "TriangleIsolinesButton",
          "BezierShowHighlightButton", "NurbsShowHighlightButton", "TriangleShowHighlightButton"}) {
        QTest::newRow(toggle) << toggle << true << false;
    }
    for (const char* plain : {"NurbsSpherePresetButton", "NurbsSubmitKnotsButton"}) {
        QTest::newRow(plain) << plain << false << false;
    }
}

void MainWindowFormTest::buttons() {
    QFETCH(QString, button);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    Form form;
    auto* b = form.window.findChild<QPushButton*>(button);
    QVERIFY(b);
    QCOMPARE(b->isCheckable(), checkable);
    QCOMPARE(b->isChecked(), checked);
    // No button may carry a keyboard shortcut.
    QVERIFY(b->shortcut().isEmpty());
}

void MainWindowFormTest::highlightFrames_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("Bézier") << "BezierHighlightFrame"
                            << "background-image: url(:/images/triangle.svg);";
    QTest::newRow("NURBS") << "NurbsHighlightFrame" << QString();
    QTest::newRow("triangle") << "TriangleHighlightFrame" << QString();
}

void MainWindowFormTest::highlightFrames() {
    QFETCH(QString, frame);
    QFETCH(QString, styleSheet);
    Form form;
    auto* f = form.window.findChild<THighlightFrame*>(frame);
    QVERIFY(f);
    QCOMPARE(f->minimumSize(), QSize(100, 100));
    QCOMPARE(f->frameShape(), QFrame::WinPanel);
    QCOMPARE(f->frameShadow(), QFrame::Sunken);
    QCOMPARE(f->styleSheet(), styleSheet);
    // With mouse tracking off, Qt sends the frame move events only while a mouse button is held.
    QVERIFY(!f->hasMouseTracking());
    QVERIFY(!f->autoFillBackground());
}

void MainWindowFormTest::knotLists_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("U") << "NurbsKnotsUListWidget";
    QTest::newRow("V") << "NurbsKnotsVListWidget";
}

void MainWindowFormTest::knotLists() {
    QFETCH(QString, list);
    Form form;
    auto* l = form.window.findChild<QListWidget*>(list);
    QVERIFY(l);
    // Editing starts on a double click, the edit key or any typed key.
    QCOMPARE(l->editTriggers(), QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    QVERIFY(l->alternatingRowColors());
    QVERIFY(!l->dragDropOverwriteMode());
    // The lists start with no items.
    QCOMPARE(l->count(), 0);
}

void MainWindowFormTest::texts_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    const struct {
        const char* object;
        const char* text;
    } texts[] = {
        {"ClearPatchAction", "Clear patch"},
        {"QuitAction", "Quit"},
        {"AboutAction", "About"},
        {"AboutQtAction", "About Qt"},
        {"HelpAction", "Help"},
        {"SamplesLabel", "Samples per segment"},
        {"BezierDegreeULabel", "Degree U"},
        {"BezierDegreeVLabel", "Degree V"},
        {"BezierHighlightLabel", "Highlight"},
        {"BezierIsolinesButton", "Show iso-lines"},
        {"BezierSmoothSurfaceButton", "Smooth surface"},
        {"BezierShowHighlightButton", "Show highlighted point"},
        {"NurbsDegreeULabel", "Degree U"},
        {"NurbsDegreeVLabel", "Degree V"},
        {"NurbsControlPointsULabel", "Control points U"},
        {"NurbsControlPointsV", "Control points V"},
        {"NurbsKnotsLabel", "Knots"},
        {"NurbsSubmitKnotsButton", "Submit"},
        {"NurbsHighlightLabel", "Highlight"},
        {"NurbsIsolinesButton", "Show iso-lines"},
        {"NurbsSmoothSurfaceButton", "Smooth surface"},
        {"NurbsShowHighlightButton", "Show highlighted point"},
        {"NurbsSpherePresetButton", "Sphere preset"},
        {"TriangleDegreeLabel", "Degree"},
        {"TriangleHighlightLabel", "Highlight"},
        {"TriangleIsolinesButton", "Show iso-lines"},
        {"TriangleSmoothSurfaceButton", "Smooth surface"},
        {"TriangleShowHighlightButton", "Show highlighted point"},
        {"CyclideALabel", "a"},
        {"CyclideKLabel", "k"},
        {"CyclideSmoothSurfaceButton", "Smooth surface"},
        {"CyclideELabel", "e"},
        {"CylinderDiameterLabel", "Cylinder diameter"},
        {"CylinderDistanceLabel", "Cylinder distance"},
        {"PlaneSlantLabel", "Plane slant"},
        {"CylinderPlaneSmoothSurfaceButton", "Smooth surface"},
        {"CoonsDegreeULabel", "Degree U"},
        {"CoonsDegreeVLabel", "Degree V"},
        {"CoonsSmoothSurfaceButton", "Smooth surface"},
        {"FileMenu", "File"},
        {"HelpMenu", "Help"},
    };
    for (const auto& t : texts) {
        QTest::newRow(t.object) << t.object << t.text;
    }
}

void MainWindowFormTest::texts() {
    QFETCH(QString, object);
    QFETCH(QString, text);
    Form form;
    QObject* found = form.window.findChild<QObject*>(object);
    QVERIFY(found);
    // The branches are tried by class in order; a label and a button cannot both match, and any
    // other class fails the row.
    if (auto* label = qobject_cast<QLabel*>(found)) {
        QCOMPARE(label->text(), text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(found)) {
        QCOMPARE(button->text(), text);
    } else if (auto* action = qobject_cast<QAction*>(found)) {
        QCOMPARE(action->text(), text);
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->icon().isNull());
        // QAction's tool tip defaults to its text, so this equality together with an empty status
        // tip fits an action with no separate tips.
        QVERIFY(action->toolTip() == text && action->statusTip().isEmpty());
    } else if (auto* menu = qobject_cast<QMenu*>(found)) {
        // Menus carry their text as a title.
        QCOMPARE(menu->title(), text);
    } else {
        QFAIL("no text to compare");
    }
}

void MainWindowFormTest::selectorListsTheSixKindsInOrder() {
    Form form;
    QStringList items;
    for (int i = 0; i < form.ui.PatchComboBox->count(); ++i) {
        items << form.ui.PatchComboBox->itemText(i);
    }
    // The six entries in selector order, which the stacked pages must follow.
    QCOMPARE(items, QStringList({QString::fromUtf8("B\u00e9zier patch"), "NURBS patch",
                                 QString::fromUtf8("B\u00e9zier triangle"), "Cyclide",
                                 "Cylinder-plane", "Coons patch"}));
    QVERIFY(form.ui.PatchComboBox->isEnabled());
    // The window title and the two knot tabs are checked alongside the selector.
    QCOMPARE(form.window.windowTitle(), QString("Tessaline (2)"));
    QCOMPARE(form.ui.NurbsKnotsTabWidget->count(), 2);
    QCOMPARE(form.ui.NurbsKnotsTabWidget->widget(0), form.ui.NurbsKnotsUTab);
    QCOMPARE(form.ui.NurbsKnotsTabWidget->widget(1), form.ui.NurbsKnotsVTab);
    QCOMPARE(form.ui.NurbsKnotsTabWidget->tabText(0), QString("Knots U"));
    QCOMPARE(form.ui.NurbsKnotsTabWidget->tabText(1), QString("Knots V"));
}

void MainWindowFormTest::choosingAnItemShowsItsPage() {
    Form form;
    const std::vector<QWidget*> pages = {form.ui.BezierPage,        form.ui.NurbsPage,
                                         form.ui.TrianglePage,      form.ui.CyclidePage,
                                         form.ui.CylinderPlanePage, form.ui.CoonsPage};
    // Stack order must match selector order, since choosing item i is expected to show page i.
    QCOMPARE(form.ui.StackedWidget->count(), int(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QCOMPARE(form.ui.StackedWidget->widget(int(i)), pages[i]);
    }
    // Backwards as well, so that every page is reached by a change of item.
    for (const TPatchKind kind :
         {TPatchKind::Nurbs, TPatchKind::Triangle, TPatchKind::Cyclide, TPatchKind::CylinderPlane,
          TPatchKind::Coons, TPatchKind::Bezier, TPatchKind::Coons, TPatchKind::Cyclide}) {
        // The form starts on item 0, and setting the index that is already current would be no
        // change, so the list opens with Nurbs and reaches Bézier later from Coons. The changes
        // run forwards through all six items, then back to Bézier, and from Coons back to Cyclide;
        // the switch must come from the form itself.
        const int i = patchKindIndex(kind);
        form.ui.PatchComboBox->setCurrentIndex(i);
        // Page index equals selector index, so the kind's index picks the expected page.
        QCOMPARE(form.ui.StackedWidget->currentWidget(), pages[std::size_t(i)]);
    }
}

void MainWindowFormTest::startsOnFirstPageAndFirstTab() {
    Form form;
    QCOMPARE(form.ui.PatchComboBox->currentIndex(), 0);
    QCOMPARE(form.ui.PatchComboBox->currentText(), QString::fromUtf8("B\u00e9zier patch"));
    QCOMPARE(form.ui.StackedWidget->currentWidget(), form.ui.BezierPage);
    QCOMPARE(form.ui.NurbsKnotsTabWidget->currentWidget(), form.ui.NurbsKnotsUTab);
}

void MainWindowFormTest::menusAndStatusBar() {
    Form form;
    QCOMPARE(form.window.menuBar(), form.ui.Menubar);
    // The menu bar spans the 900-pixel window width at a height of 27.
    QCOMPARE(form.ui.Menubar->geometry(), QRect(0, 0, 900, 27));
    QCOMPARE(form.ui.Menubar->actions(),
             QList<QAction*>({form.ui.FileMenu->menuAction(), form.ui.HelpMenu->menuAction()}));
    QCOMPARE(form.ui.FileMenu->parent(), form.ui.Menubar);
    QCOMPARE(form.ui.HelpMenu->parent(), form.ui.Menubar);

    const QList<QAction*> file = form.ui.FileMenu->actions();
    QCOMPARE(file.size(), 3);
    QCOMPARE(file.at(0), form.ui.ClearPatchAction);
    // The separator is an unnamed action, so only its place between the two named actions is
    // checked.
    QVERIFY(file.at(1)->isSeparator());
    QCOMPARE(file.at(2), form.ui.QuitAction);
    QCOMPARE(form.ui.HelpMenu->actions(),
             QList<QAction*>({form.ui.HelpAction, form.ui.AboutAction, form.ui.AboutQtAction}));
    for (QAction* action : {form.ui.ClearPatchAction, form.ui.QuitAction, form.ui.AboutAction,
                            form.ui.AboutQtAction, form.ui.HelpAction}) {
        // The actions are owned by the window, not by the menus that show them.
        QCOMPARE(action->parent(), &form.window);
    }

    QCOMPARE(form.window.statusBar(), form.ui.StatusBar);
    QCOMPARE(form.ui.StatusBar->currentMessage(), QString());
}

void MainWindowFormTest::buddies_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("buddy");
    const char* const pairs[][2] = {
        {"SamplesLabel", "SamplesSpinBox"},
        {"BezierDegreeULabel", "BezierDegreeUSpinBox"},
        {"BezierDegreeVLabel", "BezierDegreeVSpinBox"},
        {"NurbsDegreeULabel", "NurbsDegreeUSpinBox"},
        {"NurbsDegreeVLabel", "NurbsDegreeVSpinBox"},
        {"NurbsControlPointsULabel", "NurbsControlPointsUSpinBox"},
        {"NurbsControlPointsV", "NurbsControlPointsVSpinBox"},
        {"TriangleDegreeLabel", "TriangleDegreeSpinBox"},
        {"CyclideALabel", "CyclideASpinBox"},
        {"CyclideKLabel", "CyclideKSpinBox"},
        {"CyclideELabel", "CyclideESpinBox"},
        {"CylinderDiameterLabel", "CylinderDiameterSpinBox"},
        {"CylinderDistanceLabel", "CylinderDistanceSpinBox"},
        {"PlaneSlantLabel", "PlaneSlantSpinBox"},
        {"CoonsDegreeULabel", "CoonsDegreeUSpinBox"},
        {"CoonsDegreeVLabel", "CoonsDegreeVSpinBox"},
    };
    for (const auto& p : pairs) {
        QTest::newRow(p[0]) << p[0] << p[1];
    }
    for (const char* label : {"BezierHighlightLabel", "NurbsKnotsLabel", "NurbsHighlightLabel",
                              "TriangleHighlightLabel"}) {
        // An empty buddy column means that the label must have no buddy.
        QTest::newRow(label) << label << QString();
    }
}

void MainWindowFormTest::buddies() {
    QFETCH(QString, label);
    QFETCH(QString, buddy);
    Form form;
    auto* l = form.window.findChild<QLabel*>(label);
    QVERIFY(l);
    if (buddy.isEmpty()) {
        QVERIFY(!l->buddy());
    } else {
        QVERIFY(l->buddy());
        QCOMPARE(l->buddy()->objectName(), buddy);
    }
}

void MainWindowFormTest::tabOrderFollowsTheChain() {
    Form form;
    // Along the focus chain, the form's widgets of the tab chain follow one another in its
    // order; what lies between them are inner parts (line edits, tab bar) and widgets
    // outside the chain.
    QList<QWidget*> chain;
    // widget() aborts the run if a listed name is missing, so a renamed widget cannot silently
    // shorten the chain.
    for (const char* name : tabChain) {
        chain << widget(form, name);
    }
    // Starts at the first chain widget and walks once around the focus chain, which Qt keeps as a
    // ring, back to that widget.
    QWidget* w = chain.first();
    QList<QWidget*> seen;
    do {
        // Only the first visit to each chain widget is recorded, and anything outside the chain is
        // skipped, such as a spin box's inner line edit.
        if (chain.contains(w) && !seen.contains(w)) {
            seen << w;
        }
        w = w->nextInFocusChain();
    } while (w != chain.first());
    QStringList names;
    for (QWidget* s : seen) {
        names << s->objectName();
    }
    QStringList expected;
    for (const char* name : tabChain) {
        expected << name;
    }
    // Equal lists mean that every chain widget appears, in tabChain's order.
    QCOMPARE(names, expected);
}

void MainWindowFormTest::focusChainReachesEveryWidget() {
    Form form;
    // One cycle through the window and all its widgets (the menus are windows of their own).
    int widgets = 1;
    // findChildren is recursive. Widgets whose window() is another window, such as the menus'
    // popups, are not counted.
    for (QWidget* w : form.window.findChildren<QWidget*>()) {
        widgets += w->window() == &form.window ? 1 : 0;
    }
    int chained = 0;
    QWidget* w = &form.window;
    do {
        ++chained;
        w = w->nextInFocusChain();
    } while (w != &form.window && chained <= widgets);
    QCOMPARE(chained, widgets);
}

void MainWindowFormTest::tabKeyWalksTheNurbsPage() {
    Form form;
    // Choosing the NURBS item raises its page, so the widgets to be tabbed through are the visible
    // ones.
    form.ui.PatchComboBox->setCurrentIndex(patchKindIndex(TPatchKind::Nurbs));
    form.window.show();
    // Waiting for the window to be exposed lets key events reach the shown widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // The window's own focus widget, which Tab moves whether or not the window is active.
    form.ui.NurbsControlPointsVSpinBox->setFocus();

    // The tab widget takes the focus through its tab bar; the V list is on the hidden tab.
    const std::vector<QWidget*> expected = {
        form.ui.NurbsKnotsTabWidget,     form.ui.NurbsKnotsUListWidget,
        form.ui.NurbsSubmitKnotsButton,  form.ui.NurbsHighlightUSpinBox,
        form.ui.NurbsHighlightVSpinBox,  form.ui.NurbsIsolinesButton,
        form.ui.NurbsSmoothSurfaceButton};
    for (QWidget* next : expected) {
        // Each Tab is sent to whatever has focus now, so every step starts where the previous one
        // ended.
        QTest::keyClick(form.window.focusWidget(), Qt::Key_Tab);
        QWidget* focused = form.window.focusWidget();
        QVERIFY(focused);
        // Focus may land on an inner part, such as the tab widget's tab bar or a spin box's line
        // edit, so a descendant of the expected widget also counts as a match.
        const bool inside = focused == next || next->isAncestorOf(focused);
        QVERIFY2(inside,
                 qPrintable(next->objectName() + " expected, focus on " + focused->objectName()));
    }
}

// QTEST_MAIN creates the application object that widgets need and then runs the test functions in
// their declared order.
QTEST_MAIN(MainWindowFormTest)
#include "mainWindowFormTest.moc"
