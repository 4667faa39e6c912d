#include "menu/menu_add.h"

bool Add_Bludo_To_Menu(const QString&, const QString&, double, int, long long, const clsAdd_Options&) { return false; }
QString Dish_Name_Of_Node(const QString& node_text) { return node_text; }
bool Read_Requested_Out(const QString&, double& out) { out = 0; return true; }
Add_Result Add_Dish_Command(const clsAdd_Command&, bool* added) { if (added) *added = false; return Add_Result::Refused; }
