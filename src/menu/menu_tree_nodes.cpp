#include "menu/menu_tree_nodes.h"

clsMenu_Tree Menu_Tree_First_Nodes() { return {}; }
clsMenu_Tree Menu_Tree_Nodes() { return {}; }
QString Menu_Dish_Text(const QString& name, double, const QString&) { return name; }
double Sale_Price(double cost, double markup) { return cost * (100 + markup) / 100; }
