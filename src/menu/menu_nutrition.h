#pragma once

#include "menu/menu_tree_nodes.h"
#include "nutrition/daily_menu_file.h"
#include "nutrition/nutrition_store.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class colBludo;

// The nutrition of the composed menu: each dish's per portion at the output it was added with,
// each variant's (a meal's) and the day's, and what the menu tree and the daily menu file show
// of them. Read from the workspace and the stored nutrients: one read of the nutrients of all
// the menu's products, one of the dishes' losses and sections.

// What the menu tree shows of a node's nutrition beside its own text, which stays as it is.
struct clsNutrition_Mark
{
    // A dish: its energy ("180 ккал"; "≥180 ккал" when products without nutrients are left
    // out, "нет данных" when none of its products has any). A variant: its totals and share of
    // the norm.
    QString Text;
    // "Нет данных о пищевой ценности: …" for a dish; the totals in full for a variant.
    QString Tip;
    // Products without nutrients: the dish is marked as a dish without a price is.
    bool Incomplete = false;
    // A variant outside its norm.
    bool Outside_Norm = false;
};

// A dish of the menu: what its figures were worked out from (its slot's lines and its name),
// the figures, its section and losses, and its mark in the tree.
struct clsSlot_Nutrition
{
    std::shared_ptr<colBludo> Lines;
    QString Dish;
    clsNutrition Nutrition;
    clsDish_Fields Fields;
    clsNutrition_Mark Mark;
};

struct clsMenu_Nutrition
{
    // By slot; a slot of no dish of the variants has no Lines.
    std::vector<clsSlot_Nutrition> Slots;
    std::vector<clsNutrition> Variants;    // variant j at j - 1
    clsNutrition Day;
    // The stores' generations of nutrients and dish fields the figures were read at.
    int Generation = -1;

    // The dish in the slot; nullptr when no dish of the variants is in it.
    const clsSlot_Nutrition* Slot(int slot) const
    {
        return slot >= 0 && slot < int(Slots.size()) && Slots[std::size_t(slot)].Lines ? &Slots[std::size_t(slot)] : nullptr;
    }
};

// Each dish's nutrition per portion by slot.
std::map<int, clsNutrition> Menu_Slot_Nutrition(const clsMenu_Nutrition& nutrition);

// The lines of a slot as the figures take them: each line's net mass, and its product's
// nutrients from `nutrients` by its code (a line without a code, or with a code without them,
// has none).
std::vector<clsNutrition_Line> Nutrition_Lines(const colBludo& lines,
                                               const std::map<long long, clsProduct_Nutrients>& nutrients);

// The figures of the whole workspace. Given the figures of an earlier reading, a slot holding the
// same lines of the same dish keeps its figures unless nutrients or dish fields were stored
// since; the others are read together (one read of their products' nutrients, one of their
// dishes' fields).
clsMenu_Nutrition Menu_Nutrition(const clsMenu_Nutrition* previous = nullptr);

// The marks of the dish and variant nodes of a tree, by node key.
QHash<QString, clsNutrition_Mark> Menu_Nutrition_Marks(const clsMenu_Tree& tree, const clsMenu_Nutrition& nutrition,
                                                          const QList<clsNorm_Row>& norms, const QString& age_group);

// The node's text as the tree shows it with its mark: a dish's energy in brackets after its
// price ("Борщ [35,20] [180 ккал] [250]"), a variant's totals after its name ("Обед — 650
// ккал, Б 20,1, Ж 25,3, У 90,0").
QString Marked_Node_Text(const QString& key, const QString& text, const clsNutrition_Mark& mark);

// The day's line under the tree: "День: " + Nutrition_Text, and its share of the day's norm
// when the age group has one.
QString Day_Nutrition_Text(const clsMenu_Nutrition& nutrition, const QList<clsNorm_Row>& norms,
                           const QString& age_group);

// The daily menu file's content of the workspace: the variants as meals in their order, each
// dish with its section, code, output, price and nutrition; the school and department of the
// sale point (its own name when no school is set).
clsDaily_Menu Daily_Menu(const clsMenu_Nutrition& nutrition, const QDate& date, const clsSchool& school,
                         const QString& sale_point_name);
