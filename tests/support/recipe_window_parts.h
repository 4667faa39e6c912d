/*
 * Typed shortcuts for tests of the recipe editor, each one a Child lookup that pairs a class with
 * an object name. Browser, Box and Button also exist in Menu_Window with the same signatures, so a
 * test that uses both windows should qualify the calls.
 */
#pragma once

#include "support/find_child.h"

#include "controls/grid_adapter.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "menu/recipe_browser.h"
#include "recipes/dish_panel.h"
#include "recipes/recipe_lines.h"
#include "recipes/recipe_tree.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

// The parts and controls of the recipe editor (frmRecipes) by their object names.
namespace Recipe_Window {

inline clsDish_Panel* Dish_Part(const QObject* w) { return Child<clsDish_Panel>(w, "Dish_Panel"); }
inline clsRecipe_Tree* Tree_Part(const QObject* w) { return Child<clsRecipe_Tree>(w, "Recipe_Tree"); }
inline clsRecipe_Lines* Lines_Part(const QObject* w) { return Child<clsRecipe_Lines>(w, "Recipe_Lines"); }
inline clsRecipe_Browser* Browser(const QObject* w) { return Child<clsRecipe_Browser>(w, "Browser"); }
// The grid's adapter and its widget are looked up as two objects, sgrLines_Adapter here and
// sgrLines in Grid_Widget.
inline clsGrid_Adapter* Lines_Grid(const QObject* w) { return Child<clsGrid_Adapter>(w, "sgrLines_Adapter"); }
// Both popup menus are of one class, so only the object name tells this one from Tree_Menu.
inline clsPopup_Menu* Net_Menu(const QObject* w) { return Child<clsPopup_Menu>(w, "cPNet"); }
inline clsPopup_Menu* Tree_Menu(const QObject* w) { return Child<clsPopup_Menu>(w, "cPTree"); }
inline QTreeWidget* Tree_Widget(const QObject* w) { return Child<QTreeWidget>(w, "trvBl"); }
inline QTableWidget* Grid_Widget(const QObject* w) { return Child<QTableWidget>(w, "sgrLines"); }
// Returned as clsNumber_Edit to give the test that class's own interface, where Box gives a plain
// QLineEdit.
inline clsNumber_Edit* Mass_Editor(const QObject* w) { return Child<clsNumber_Edit>(w, "txtMass"); }
inline QLineEdit* Box(const QObject* w, const char* name) { return Child<QLineEdit>(w, name); }
inline QPushButton* Button(const QObject* w, const char* name) { return Child<QPushButton>(w, name); }

}
