#pragma once

#include "controls/grid_adapter.h"

#include <QList>
#include <QString>

class clsPopup_Menu;

// What the grids of the product and suppliers windows keep in the settings store: column
// widths (twips), column order and the look of their windows' pop-up menus. Every value is a
// text under the application "Колмирт"; the section is the caption of the window the grid or
// menu belongs to ("Продукты", "Поставщики"), except the suppliers menu's look, which is kept
// in "UserInterface".

// A column as a window defines it, with the key its width is stored under.
struct clsStored_Column
{
    QString Key;
    QString Header;
    clsGrid_Adapter::Align Align = clsGrid_Adapter::Align::Left;
    // The settings key of the width ("col1"); empty for a column whose width is never read.
    QString Width_Key;
    int Default_Width = 0;  // twips
    bool Visible = true;
    // A text as long as what the column usually holds ("000000,00"); see Add_Stored_Column.
    QString Sample = {};
};

// The width stored under the key, in twips; the default when the key is absent or its text is
// not a whole number of at least 0.
int Stored_Column_Width(const QString& section, const QString& key, int default_twips);

// Adds the column at the end of the grid, resizable, with the width stored under its key. A
// width that was never stored is the default, but a visible column is then shown at least as
// wide as its header text and its sample: the defaults ("200" and "50" twips, a few pixels)
// would hide what the column holds from a new user. A stored width is applied as it is.
// Returns the column's number.
int Add_Stored_Column(clsGrid_Adapter& grid, const QString& section, const clsStored_Column& column);
// The same for several columns, added in one change of the grid; the number of the first.
int Add_Stored_Columns(clsGrid_Adapter& grid, const QString& section, const QList<clsStored_Column>& columns);

// From now on every width the user gives column N of the grid is stored at once, as text in
// twips, under prefix + N ("col" gives "col1", "col2", ...) of the section.
void Keep_Column_Widths(clsGrid_Adapter& grid, const QString& section, const QString& prefix);

// Stores the display position (1-based) of every column of the grid under the key made of the
// grid's name, "Col", the column's number and "Order" (sgrNacCol1Order, ...); a grid of fewer
// than 2 columns stores nothing.
void Save_Column_Order(const clsGrid_Adapter& grid, const QString& section, const QString& grid_name);

// Moves column i (1-based) to the display position stored under "Col" + i + "Order" of the
// section, for i from 1 to `columns`, default i; a text that is no position of the grid is
// left alone.
void Apply_Column_Order(clsGrid_Adapter& grid, const QString& section, int columns);

// The look of the suppliers menu (the product window's menus take theirs from their own section:
// clsPopup_Menu::Apply_Look_Settings) from section "UserInterface": "OfficeXpStyle" (flat, default
// "True"), "GradientHighlight" ("False"), "ButtonHighlight" ("False") and "HeaderStyle"
// (a whole number, "1").
void Apply_User_Interface_Menu_Look(clsPopup_Menu& menu);
