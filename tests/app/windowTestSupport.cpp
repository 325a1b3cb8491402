/*
 * Shared helpers for the main window tests: picking a patch kind through the window's combo box,
 * and showing a window until it is exposed.
 */
#include "windowTestSupport.h"

#include <QtTest>

void selectKind(TMainWindow& window, TPatchKind kind) {
    window.PatchComboBox->setCurrentIndex(patchKindIndex(kind));
}

std::unique_ptr<TMainWindow> shownWindow() {
    auto window = std::make_unique<TMainWindow>(nullptr, Qt::WindowFlags());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}
