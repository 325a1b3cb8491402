#ifndef TESSALINE_HIGHLIGHT_FRAME_H
#define TESSALINE_HIGHLIGHT_FRAME_H

#include <QFrame>
#include <QPointF>

// A frame that reports the pointer position while a button is held, normalised to its
// size with y pointing up.
class THighlightFrame : public QFrame {
    Q_OBJECT

public:
    explicit THighlightFrame(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~THighlightFrame() override;

signals:
    void mouseMove(QPointF point);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

#endif
