/*
 * Paints a scroll bar by copying a stored picture while the bar is at rest, and leaves the work to
 * QScrollBar otherwise. Each paint first decides whether the bar is at rest and its palette can be
 * put into words, then builds a text key from the state being drawn and looks it up in
 * QPixmapCache. On a miss the style draws into an empty pixmap, which is kept only if it came out
 * opaque. That cache belongs to the whole application, so bars with equal keys share one picture.
 */
#include "controls/cached_scroll_bar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Every colour of the palette, the group the bar is drawn with first; empty when a brush is more
// than a colour (a gradient or a texture may be drawn otherwise at another place).
QString Palette_Key(const QPalette& palette)
{
    QString key = QString::number(int(palette.currentColorGroup())) + u':';
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = palette.brush(group, QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                return {};
            // Hex digits are not padded, so a colour with zero alpha is shorter than the others;
            // the comma keeps neighbours from running together into an equal key.
            key += QString::number(brush.color().rgba(), 16) + u',';
        }
    }
    return key;
}

bool Opaque(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

}

clsCached_Scroll_Bar::clsCached_Scroll_Bar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
}

void clsCached_Scroll_Bar::paintEvent(QPaintEvent* event)
{
    QStyle* const look = style();
    // Pressed or under the mouse, the bar shows which part is; a transient bar fades.
    const bool at_rest = !underMouse() && !isSliderDown() && QApplication::mouseButtons() == Qt::NoButton
                         && !look->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)
                         && !look->inherits("QStyleSheetStyle");
    QStyleOptionSlider option;
    initStyleOption(&option);
    // An empty string stands both for a bar in use and for a palette that cannot be described, so
    // one test sends both to ordinary painting.
    const QString colours = at_rest ? Palette_Key(option.palette) : QString();
    if (colours.isEmpty()) {
        QScrollBar::paintEvent(event);
        return;
    }
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatio();
    // Whatever changes the picture must be in this key, or a stale one is shown: scrolling from 10
    // to 11 changes sliderPosition and so asks for a new picture.
    const QString key = QStringLiteral("kolmirt_scroll_bar|%1|%2|%3x%4@%5|%6|%7|%8|%9|")
                            .arg(look->name(), QString::number(quintptr(look), 16), QString::number(width()),
                                 QString::number(height()), QString::number(ratio), QString::number(int(option.state)),
                                 QString::number(int(option.orientation)), QString::number(int(option.direction)),
                                 QString::number(int(option.upsideDown)))
                        + QStringLiteral("%1|%2|%3|%4|%5|%6|")
                              .arg(QString::number(option.minimum), QString::number(option.maximum),
                                   QString::number(option.sliderPosition), QString::number(option.sliderValue),
                                   QString::number(option.singleStep), QString::number(option.pageStep))
                        + colours;
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The pixmap is sized in device pixels: a 16x400 bar at ratio 1.5 gets 24x600, and setting
        // the ratio lets the style still draw in widget coordinates.
        picture = QPixmap(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            // The inner block ends this painter before the picture is read or stored.
            QPainter painter(&picture);
            look->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        }
        // Drawn over what is under it, a bar that is not opaque would not be this picture.
        if (!Opaque(picture)) {
            QScrollBar::paintEvent(event);
            return;
        }
        QPixmapCache::insert(key, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
