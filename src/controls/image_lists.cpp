/*
 * Paints 16 by 16 pixel icons in code and hands them out as two lists, each built on its first
 * call and shared from then on. Images are numbered from 1, so number n lies at index n - 1;
 * Image_Of does that conversion with a range check. imlMain holds plain numbered tiles, while
 * imlMainV starts from such tiles and replaces those the trees use with the pictures of Tree_Icon.
 * Since pixmaps are painted, the first call needs an existing QGuiApplication.
 */
#include "controls/image_lists.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The counts also set the hue step of the tiles, so changing one recolours the whole list.
constexpr int imlMainV_Count = 29;
constexpr int imlMain_Count = 12;

// Small tiles that tell the images apart by colour and shape; each shows its number.
QIcon Drawn_Icon(int index, int count)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hues are spread evenly over the circle: index 3 of 12 gives 90, index 3 of 29 gives 37
    // after integer division. The count must not be 0.
    const QColor colour = QColor::fromHsv((index * 360 / count) % 360, 170, 210);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    // The shape repeats every four images: indexes 0 and 4 are both rounded squares and differ by
    // hue and number.
    switch (index % 4) {
    // With antialiasing, a one-pixel outline on half coordinates covers whole pixels; on whole
    // coordinates it would blur over two.
    case 0: painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3); break;
    case 1: painter.drawEllipse(QRectF(1.5, 1.5, 13, 13)); break;
    case 2: {
        QPainterPath path;
        path.moveTo(8, 1.5);
        path.lineTo(14.5, 14.5);
        path.lineTo(1.5, 14.5);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    default: painter.drawRect(QRectF(2.5, 4.5, 11, 8)); break;
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    // The box begins 2 pixels down, which puts the number a little below the middle of the tile.
    painter.drawText(QRect(0, 2, 16, 14), Qt::AlignCenter, QString::number(index + 1));
    return QIcon(pixmap);
}

QList<QIcon> Drawn_Icons(int count)
{
    QList<QIcon> icons;
    for (int i = 0; i < count; ++i)
        icons << Drawn_Icon(i, count);
    return icons;
}

// The pictures the trees show by meaning: a book for a recipe base, a plate for a dish, a
// leaf for a product or a menu variant, a warning sign for a dish with a line that has no
// price, a cabinet for the root and a folder for a group.
QIcon Tree_Icon(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case Tree_Image::Recipe_Base:
        painter.setPen(QColor(40, 60, 120));
        painter.setBrush(QColor(90, 130, 210));
        painter.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        // The outline pen is replaced so that the two lines on the cover come out white.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
        painter.drawLine(QPointF(5, 7.5), QPointF(11, 7.5));
        break;
    case Tree_Image::Dish:
        painter.setPen(QColor(110, 110, 130));
        painter.setBrush(QColor(240, 240, 248));
        painter.drawEllipse(QRectF(1.5, 4.5, 13, 8));
        // The smaller ellipse is painted second, since it would otherwise vanish under the plate.
        painter.setBrush(QColor(220, 120, 50));
        painter.drawEllipse(QRectF(5, 6, 6, 4));
        break;
    case Tree_Image::Product: {
        painter.setPen(QColor(40, 110, 40));
        painter.setBrush(QColor(110, 190, 90));
        QPainterPath leaf;
        leaf.moveTo(2, 14);
        // One curve runs from the lower left to the tip at the upper right, the other back to the
        // start, which closes the shape for filling.
        leaf.cubicTo(2, 4, 8, 1, 14, 2);
        leaf.cubicTo(14, 9, 10, 14, 2, 14);
        painter.drawPath(leaf);
        break;
    }
    case Tree_Image::Warning: {
        painter.setPen(QColor(150, 100, 0));
        painter.setBrush(QColor(250, 200, 40));
        const QPointF corners[] = {{8, 1.5}, {14.5, 14}, {1.5, 14}};
        painter.drawPolygon(corners, 3);
        // The wider pen is for the exclamation mark: a stroke and, below it, a single point that
        // shows as a dot.
        painter.setPen(QPen(QColor(60, 40, 0), 1.6));
        painter.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        painter.drawPoint(QPointF(8, 12));
        break;
    }
    case Tree_Image::Recipe_Root:
        painter.setPen(QColor(90, 60, 30));
        painter.setBrush(QColor(180, 130, 70));
        painter.drawRect(QRectF(1.5, 2.5, 13, 12));
        // The line halves the cabinet into two drawers, and the small rectangles below are their
        // handles.
        painter.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
        painter.setBrush(QColor(240, 220, 160));
        painter.drawRect(QRectF(6.5, 4.5, 3, 2));
        painter.drawRect(QRectF(6.5, 10.5, 3, 2));
        break;
    case Tree_Image::Group:
        painter.setPen(QColor(150, 110, 20));
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(QRectF(1.5, 4.5, 13, 9));
        painter.drawRect(QRectF(1.5, 2.5, 6, 2));
        break;
    default:
        // A number without a picture gives a null icon, so a new Tree_Image value needs its own
        // case here before imlMainV lists it.
        return {};
    }
    return QIcon(pixmap);
}

}

const QList<QIcon>& imlMainV()
{
    static const QList<QIcon> images = [] {
        QList<QIcon> icons = Drawn_Icons(imlMainV_Count);
        // Each number listed has to lie between 1 and imlMainV_Count, as it is used as an index
        // without a check.
        for (int number : {Tree_Image::Recipe_Base, Tree_Image::Dish, Tree_Image::Product, Tree_Image::Warning,
                           Tree_Image::Recipe_Root, Tree_Image::Group})
            icons[number - 1] = Tree_Icon(number);
        return icons;
    }();
    return images;
}

const QList<QIcon>& imlMain()
{
    static const QList<QIcon> images = Drawn_Icons(imlMain_Count);
    return images;
}

QIcon Image_Of(const QList<QIcon>& images, int number)
{
    // For the 12 images of imlMain, number 12 reads index 11, while 0 and 13 give a null icon.
    return number >= 1 && number <= images.size() ? images[number - 1] : QIcon();
}
