#ifndef TESSALINE_WINDOW_TEST_SUPPORT_H
#define TESSALINE_WINDOW_TEST_SUPPORT_H

// What the main window tests share: the kinds in their data tables, choosing a kind, and
// a window on screen.

#include "mainWindow.h"
#include "patchKind.h"

#include <QMetaType>

#include <memory>

Q_DECLARE_METATYPE(TPatchKind)

// Chooses the kind in the window's selector, as a user does.
void selectKind(TMainWindow& window, TPatchKind kind);

// A new window, shown, once it is on screen (a hidden view does not paint); null when it
// never gets there.
std::unique_ptr<TMainWindow> shownWindow();

#endif
