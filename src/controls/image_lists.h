#pragma once

#include <QIcon>
#include <QList>

// The program's two image lists, drawn on first use (not while the program starts).
// Images are numbered from 1, as the windows name them.

// Node images of the menu window's two trees (29 images).
const QList<QIcon>& imlMainV();
// Images of the product window's pop-up menu (12 images).
const QList<QIcon>& imlMain();

// Numbers of the tree images in imlMainV.
namespace Tree_Image {
constexpr int Recipe_Base = 22;
constexpr int Dish = 23;
constexpr int Product = 24;  // also a menu variant
constexpr int Warning = 25;  // a dish with a line that has no price
constexpr int Recipe_Root = 27;
constexpr int Group = 28;
}

// Image `number` (1-based) of a list; a null icon for 0 or a number outside the list.
QIcon Image_Of(const QList<QIcon>& images, int number);
