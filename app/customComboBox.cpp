#include "customComboBox.h"

#include <QKeyEvent>

TCustomComboBox::TCustomComboBox(QWidget* parent) : QComboBox(parent) {}

TCustomComboBox::~TCustomComboBox() = default;

// Keys are reported and swallowed: the window needs to hear of Ctrl while the selector
// has the focus, and the closed selector is not to be driven from the keyboard.
void TCustomComboBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
    emit keyDown(event->key());
}

void TCustomComboBox::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    emit keyUp(event->key());
}
