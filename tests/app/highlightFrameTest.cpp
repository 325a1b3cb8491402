/*
 * Drives a highlight frame with synthetic mouse events and checks what its mouseMove signal
 * reports. Each test builds a FrameInWindow and waits until the window is exposed, so that events
 * reach the frame. It then watches the signal with a QSignalSpy while pressing, moving and
 * releasing through the window handle. The data rows expect the reported point to be the frame
 * position divided by 100, with the vertical axis flipped so that row 99 gives 0.01 and row 0
 * gives 1.
 */
#include "highlightFrame.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// A 100 x 100 frame placed away from the corner of its window, so that positions in the
// window and in the frame differ.
struct FrameInWindow {
    FrameInWindow() : frame(&window) {
        window.resize(300, 300);
        // Window coordinates are frame coordinates plus offset, which is why every event position
        // in the tests adds offset.
        frame.setGeometry(offset.x(), offset.y(), 100, 100);
        window.show();
    }

    // Events are sent through the QWindow handle, which exists once the widget window has been
    // shown; the constructor shows it.
    QWindow* handle() const { return window.windowHandle(); }

    const QPoint offset{50, 50};
    QWidget window;
    // Declared after window, so it is built with an existing parent and destroyed first, taking
    // itself out of the window before the window would delete its children.
    THighlightFrame frame;
};

bool near(const QPointF& a, const QPointF& b) {
    // Exact equality would be too strict for values such as 0.01 or -0.2, which doubles cannot
    // hold exactly.
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)

class HighlightFrameTest : public QObject {
    Q_OBJECT

private slots:
    void dragReportsNormalisedPosition_data();
    void dragReportsNormalisedPosition();
    void moveWithoutButtonReportsNothing();
    void pressAndReleaseReportNothing();
};

// Three buttons times five places give fifteen rows. Worked example: "outside, below and right"
// moves to (130, 150) in the frame and is reported as 130 / 100 = 1.3 and 1 - 150 / 100 = -0.5, so
// positions outside the frame are not clamped.
void HighlightFrameTest::dragReportsNormalisedPosition_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPointF>("reported");
    const struct {
        const char* name;
        QPoint position;
        QPointF reported;
    } places[] = {
        {"middle", {50, 50}, {0.5, 0.5}},
        {"bottom left pixel", {0, 99}, {0.0, 0.01}},
        {"top right pixel", {99, 0}, {0.99, 1.0}},
        {"outside, above and left", {-20, -20}, {-0.2, 1.2}},
        {"outside, below and right", {130, 150}, {1.3, -0.5}},
    };
    const struct {
        const char* name;
        Qt::MouseButton button;
    } buttons[] = {
        {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    for (const auto& b : buttons) {
        for (const auto& p : places) {
            QTest::addRow("%s button, %s", b.name, p.name) << b.button << p.position << p.reported;
        }
    }
}

void HighlightFrameTest::dragReportsNormalisedPosition() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, position);
    QFETCH(QPointF, reported);
    FrameInWindow f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy spy(&f.frame, &THighlightFrame::mouseMove);

    // The press is inside the frame at (10, 10), so the drag starts there. Only the move that
    // follows is expected to be reported, not the press or the release.
    QTest::mousePress(f.handle(), button, Qt::NoModifier, f.offset + QPoint(10, 10));
    QTest::mouseMove(f.handle(), f.offset + position);
    QTest::mouseRelease(f.handle(), button, Qt::NoModifier, f.offset + position);

    QCOMPARE(spy.count(), 1);
    // The point is the first argument of the first emission.
    const QPointF point = spy.at(0).at(0).toPointF();
    QVERIFY2(near(point, reported), qPrintable(QString("(%1, %2)").arg(point.x()).arg(point.y())));
}

void HighlightFrameTest::moveWithoutButtonReportsNothing() {
    FrameInWindow f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy spy(&f.frame, &THighlightFrame::mouseMove);
    // Ten moves along the diagonal with no button held.
    for (int x = 0; x < 100; x += 10) {
        QTest::mouseMove(f.handle(), f.offset + QPoint(x, x));
    }
    QCOMPARE(spy.count(), 0);
}

void HighlightFrameTest::pressAndReleaseReportNothing() {
    FrameInWindow f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy spy(&f.frame, &THighlightFrame::mouseMove);
    // mouseClick sends a press and a release at the same point with no move between them.
    QTest::mouseClick(f.handle(), Qt::LeftButton, Qt::NoModifier, f.offset + QPoint(30, 30));
    QTest::mouseClick(f.handle(), Qt::RightButton, Qt::NoModifier, f.offset + QPoint(30, 30));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(HighlightFrameTest)
#include "highlightFrameTest.moc"
