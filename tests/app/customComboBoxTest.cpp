/*
 * Checks that TCustomComboBox reports each key press and release through its keyDown and keyUp
 * signals while acting on none of them. A Selector builds a shown window holding the combo with
 * four items and gives the combo focus. Each test then drives keys or the mouse and inspects the
 * signal spies, the current item, the popup list and the keys that reached the window.
 */
#include "customComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records the keys that reach it, so that a test can see whether the selector let one
// through to its parent.
class KeyRecorder : public QWidget {
public:
    // Presses and releases alike, in arrival order; it stays empty while the combo accepts every
    // key event.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    void keyReleaseEvent(QKeyEvent* event) override { keys << event->key(); }
};

struct Selector {
    Selector() : combo(&window) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&combo);
        combo.addItems({"Bézier patch", "NURBS patch", "Cyclide", "Coons patch"});
        window.show();
        combo.setFocus();
    }

    // Declared before combo so it exists when combo(&window) runs, and is destroyed after it, so
    // it never deletes the stack-held combo.
    KeyRecorder window;
    TCustomComboBox combo;
};

} // namespace

class CustomComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void keysAreReportedAndSwallowed_data();
    void keysAreReportedAndSwallowed();
    void autoRepeatIsReported();
    void mouseStillOpensTheList();
};

void CustomComboBoxTest::keysAreReportedAndSwallowed_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl") << int(Qt::Key_Control);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("End") << int(Qt::Key_End);
    QTest::newRow("PageDown") << int(Qt::Key_PageDown);
    // "Cyclide" starts with C, so keyboard search would move to index 2; index 0 must hold.
    QTest::newRow("letter of an item") << int(Qt::Key_C);
    // Space and F4 are keys a plain QComboBox can use to open its popup.
    QTest::newRow("Space opens no list") << int(Qt::Key_Space);
    QTest::newRow("F4 opens no list") << int(Qt::Key_F4);
}

void CustomComboBoxTest::keysAreReportedAndSwallowed() {
    QFETCH(int, key);
    Selector s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QCOMPARE(s.window.focusWidget(), &s.combo);
    QSignalSpy down(&s.combo, &TCustomComboBox::keyDown);
    QSignalSpy up(&s.combo, &TCustomComboBox::keyUp);

    QTest::keyPress(&s.combo, Qt::Key(key));
    // Counts are checked after each step: a press emits only keyDown, and a release only keyUp.
    QCOMPARE(down.count(), 1);
    QCOMPARE(up.count(), 0);
    QTest::keyRelease(&s.combo, Qt::Key(key));
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.count(), 1);

    QCOMPARE(down.at(0).at(0).toInt(), key);
    QCOMPARE(up.at(0).at(0).toInt(), key);
    QCOMPARE(s.combo.currentIndex(), 0);
    QVERIFY(!s.combo.view()->isVisible());
    QVERIFY(s.window.keys.isEmpty());
}

void CustomComboBoxTest::autoRepeatIsReported() {
    Selector s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QSignalSpy down(&s.combo, &TCustomComboBox::keyDown);
    // The final true marks the event as auto-repeated.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&s.combo, &repeated);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.at(0).at(0).toInt(), int(Qt::Key_Down));
    QCOMPARE(s.combo.currentIndex(), 0);
}

void CustomComboBoxTest::mouseStillOpensTheList() {
    Selector s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QTest::mouseClick(&s.combo, Qt::LeftButton);
    QTRY_VERIFY(s.combo.view()->isVisible());

    // Once open, the list handles its keys as usual.
    QAbstractItemView* list = s.combo.view();
    // Row 2 is "Cyclide"; Return commits it and closes the list.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(s.combo.currentIndex(), 2);
}

QTEST_MAIN(CustomComboBoxTest)
#include "customComboBoxTest.moc"
