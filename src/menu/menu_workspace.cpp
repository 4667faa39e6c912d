#include "menu/menu_workspace.h"

void Reset_Menu_Workspace(const QStringList&) {}
bool Remove_Dish_From_Menu(int, int) { return false; }
bool Remove_Dish_Command(const QString&, int) { return false; }
