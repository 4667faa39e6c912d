/*
 * Typed shortcuts that take a test from a bare QObject pointer to the parts and controls of a menu
 * window. Each function fixes the class to look for and passes the search to Child, so a missing
 * object is handled there and no state is kept here. The named parts have their object names
 * written in, which must change together with the names set in the window.
 */
#pragma once

#include "support/find_child.h"

#include "controls/date_picker.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "menu/menu_commands.h"
#include "menu/menu_navigation.h"
#include "menu/menu_tree_view.h"
#include "menu/recipe_browser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// The parts and controls of the menu window (frmMenu) by their object names.
namespace Menu_Window {

inline clsMenu_Commands* Commands(const QObject* w) { return Child<clsMenu_Commands>(w, "Menu_Commands"); }
inline clsMenu_Navigation* Navigation(const QObject* w) { return Child<clsMenu_Navigation>(w, "Menu_Navigation"); }
inline clsMenu_Tree_View* Tree_View(const QObject* w) { return Child<clsMenu_Tree_View>(w, "Menu_Tree_View"); }
// The adapter has an object name of its own; a test that wants a tree widget asks Tree_Widget for
// it by name.
inline clsTree_Adapter* Menu_Tree(const QObject* w) { return Child<clsTree_Adapter>(w, "trvMenu_Adapter"); }
inline clsRecipe_Browser* Browser(const QObject* w) { return Child<clsRecipe_Browser>(w, "Browser"); }
inline clsPopup_Menu* Popup(const QObject* w) { return Child<clsPopup_Menu>(w, "cPMenu"); }
inline clsDate_Picker* Date(const QObject* w) { return Child<clsDate_Picker>(w, "dtpDate"); }
// From here on the caller supplies the object name, since the class alone does not say which
// control is meant.
inline QComboBox* List(const QObject* w, const char* name) { return Child<QComboBox>(w, name); }
inline QTreeWidget* Tree_Widget(const QObject* w, const char* name) { return Child<QTreeWidget>(w, name); }
inline QLabel* Label(const QObject* w, const char* name) { return Child<QLabel>(w, name); }
inline QLineEdit* Box(const QObject* w, const char* name) { return Child<QLineEdit>(w, name); }
inline QPushButton* Button(const QObject* w, const char* name) { return Child<QPushButton>(w, name); }

}
