/*
 * Shows the main window and runs the Qt event loop until quit.
 */
#include "mainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TMainWindow window(nullptr, Qt::WindowFlags());
    window.show();
    return application.exec();
}
