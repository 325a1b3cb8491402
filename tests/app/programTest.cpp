// The program itself, started as a user starts it: its window must show the default
// Bézier patch as a lit blue surface. The test reads the pixels off the X screen that
// both processes share: a private one, so that no other test's window can cover the
// program's or pass for it.

#include "privateDisplay.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

namespace {

// The lit front faces: blue with no red or green but the dim grey of the mesh lines.
bool isLitBlue(QRgb pixel) {
    return qBlue(pixel) > 90 && qRed(pixel) < 40 && qGreen(pixel) < 40;
}

struct TBlueArea {
    int pixels = 0;
    int darkest = 255;
    int brightest = 0;
};

TBlueArea blueArea(const QImage& screen) {
    TBlueArea area;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            if (!isLitBlue(pixel))
                continue;
            ++area.pixels;
            area.darkest = qMin(area.darkest, qBlue(pixel));
            area.brightest = qMax(area.brightest, qBlue(pixel));
        }
    return area;
}

} // namespace

class TProgramTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheDefaultBezierPatchLitInBlue();
};

void TProgramTest::showsTheDefaultBezierPatchLitInBlue() {
    // The program is built beside the tests: build/app/tessaline and build/tests/app/.
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath("../../app/tessaline");
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, QStringList());
    QVERIFY(process.waitForStarted());

    TBlueArea area;
    QElapsedTimer clock;
    clock.start();
    while (area.pixels < 5000 && clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        QTest::qWait(200);
        area = blueArea(QGuiApplication::primaryScreen()->grabWindow(0).toImage());
    }
    const bool stillRunning = process.state() == QProcess::Running;
    process.terminate();
    process.waitForFinished(5000);

    QVERIFY2(stillRunning, "the program ended by itself");
    // The unit square seen from 30° above covers a good part of the view.
    QVERIFY2(area.pixels >= 5000, qPrintable(QString::number(area.pixels)));
    // Lit from a light at one side, the flat patch is not one flat colour of full blue.
    QVERIFY(area.brightest > area.darkest);
}

int main(int argc, char* argv[]) {
    const TPrivateDisplay display;
    QApplication application(argc, argv);
    TProgramTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "programTest.moc"
