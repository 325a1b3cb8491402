#ifndef TESSALINE_CUSTOM_COMBO_BOX_H
#define TESSALINE_CUSTOM_COMBO_BOX_H

#include <QComboBox>

// A combo box that reports every key press and release as a signal and swallows the key.
class TCustomComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TCustomComboBox(QWidget* parent = nullptr);
    ~TCustomComboBox() override;

signals:
    void keyDown(int key);
    void keyUp(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

#endif
