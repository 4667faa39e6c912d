#pragma once

#include <QScrollBar>

// A scroll bar that keeps the picture it draws at rest (no part pressed, the mouse elsewhere)
// and draws the same bar again, of the same size, range, position, state, palette and style,
// by copying it. The style fills a tall bar's gradients and lines in parts on other threads,
// which costs a grid more than its rows each time its window is opened; the picture is the
// same. A bar the style does not paint whole (one that lets what is under it show), or one
// with a style sheet, is drawn by the style every time.
class clsCached_Scroll_Bar : public QScrollBar
{
public:
    explicit clsCached_Scroll_Bar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
