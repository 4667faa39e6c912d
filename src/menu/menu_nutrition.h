#pragma once

#include "menu/menu_tree_nodes.h"
#include "nutrition/daily_menu_file.h"
#include "nutrition/nutrition_store.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

class colBludo;

// The nutrition of the composed menu: each dish's per portion at the output it was added with,
// each variant's (a meal's) and the day's, and what the menu tree and the daily menu file show
// of them. Read from the workspace and the stored nutrients: one read of the nutrients of all
// the menu's products, one of the dishes' losses and sections.

struct clsMenu_Nutrition
{
    std::map<int, clsNutrition> Dishes;    // by slot
    std::map<int, clsDish_Fields> Fields;  // by slot
    std::vector<clsNutrition> Variants;    // variant j at j - 1
    clsNutrition Day;
};

// The lines of a slot as the figures take them: each line's net mass, and its product's
// nutrients from `nutrients` by its code (a line without a code, or with a code without them,
// has none).
std::vector<clsNutrition_Line> Nutrition_Lines(const colBludo& lines,
                                               const std::map<long long, clsProduct_Nutrients>& nutrients);

// The figures of the whole workspace.
clsMenu_Nutrition Menu_Nutrition();

// The tree with the nutrition added: each dish's energy after its price ("Борщ [35,20] [180
// ккал] [250]"), a dish leaving out products without nutrients marked as the dish without a
// price is (its tip saying "Нет данных о пищевой ценности: …"), each variant's totals and its
// share of the norm as the variant's tip.
void Add_Menu_Nutrition(clsMenu_Tree& tree, const clsMenu_Nutrition& nutrition, const QList<clsNorm_Row>& norms,
                        const QString& age_group);

// The day's line under the tree: "День: " + Nutrition_Text, and its share of the day's norm
// when the age group has one.
QString Day_Nutrition_Text(const clsMenu_Nutrition& nutrition, const QList<clsNorm_Row>& norms,
                           const QString& age_group);

// The daily menu file's content of the workspace: the variants as meals in their order, each
// dish with its section, code, output, price and nutrition; the school and department of the
// sale point (its own name when no school is set).
clsDaily_Menu Daily_Menu(const clsMenu_Nutrition& nutrition, const QDate& date, const clsSchool& school,
                         const QString& sale_point_name);
