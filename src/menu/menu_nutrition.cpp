/*
 * Computes the nutrition of the dishes in the workspace, sums it by variant and for the day, and
 * turns the sums into tree marks, a day line and the rows of a daily menu. Menu_Nutrition must run
 * first, as the other functions for the menu take its result. Several of them also walk the shared
 * workspace lists again, so the result should be taken anew after a dish changes. Slots tie the
 * two together: a dish header in a variant carries in its ID the number of the slot that holds the
 * dish's lines.
 */
#include "menu/menu_nutrition.h"

#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"
#include "recipes/browser_store.h"
#include "settings/helpers.h"

#include <algorithm>

namespace {

// The display name of the base a slot's dish came from: the ID of its first line.
QString Base_Of_Slot(int slot)
{
    // A missing or empty slot has no first line to read, so it gives an empty base name.
    if (!Menu_Dishes.Has(slot) || Menu_Dishes(slot)->Count() == 0)
        return {};
    return (*Menu_Dishes(slot)->begin())->clsProds()->ID;
}

std::optional<long long> Line_Code(const clsProds& line) { return Code_Or_None(line.Kod); }

}

// Gives one result per dish line, in the same order. A line whose code is unusable or absent from
// the map stays in the result without Per_100, so the gap is not hidden by dropping the line.
std::vector<clsNutrition_Line> Nutrition_Lines(const colBludo& lines,
                                               const std::map<long long, clsProduct_Nutrients>& nutrients)
{
    std::vector<clsNutrition_Line> result;
    result.reserve(std::size_t(lines.Count()));
    for (const auto& entry : lines) {
        const auto& line = entry->clsProds();
        clsNutrition_Line n{line->FullName, line->Netto, std::nullopt};
        if (const auto code = Line_Code(*line)) {
            const auto found = nutrients.find(*code);
            if (found != nutrients.end())
                n.Per_100 = found->second.Nutrients();
        }
        result.push_back(std::move(n));
    }
    return result;
}

namespace {

clsNutrition_Mark Dish_Mark(const clsNutrition& n)
{
    clsNutrition_Mark mark;
    mark.Incomplete = !n.Complete();
    // Zero totals count as unknown only when data is missing; a complete dish that really sums to
    // zero still shows its figure.
    const bool none_known = mark.Incomplete && n.P == 0 && n.F == 0 && n.C == 0 && n.Kcal == 0;
    // There are three cases: incomplete with all totals zero gives "нет данных"; incomplete with
    // 120 kcal found gives "≥" before the figure, a lower bound; complete gives the figure alone.
    mark.Text = none_known ? QStringLiteral("нет данных") : (mark.Incomplete ? QStringLiteral("≥") : QString()) + Kcal_Text(n.Kcal);
    mark.Tip = mark.Incomplete ? No_Nutrition_Text(n.Missing) : Nutrition_Text(n);
    return mark;
}

}

// Works in passes: gather the slots that need figures, read nutrients and dish fields for them
// together, compute each dish, then add up. Passing the previous result lets unchanged dishes skip
// the reading; null computes everything.
clsMenu_Nutrition Menu_Nutrition(const clsMenu_Nutrition* previous)
{
    clsMenu_Nutrition result;
    // Both data sources feed one number, and old figures are reused only while it is equal to the
    // previous one.
    result.Generation = Product_Nutrients_Generation() + Dish_Fields_Generation();
    const bool reuse = previous && previous->Generation == result.Generation;
    // Slots are indexed by their own number, so an upper bound of 5 needs 6 elements. Elements not
    // reached below keep empty Lines, which later code reads as "no figures".
    result.Slots.resize(std::size_t(std::max(0, Menu_Dishes.Upper()) + 1));
    // The slots whose figures are not known yet, with the key of their dish.
    std::vector<std::pair<int, clsDish_Key>> dish_slots;
    std::vector<long long> codes;
    // Remembers the table found for each base name, so dishes from one base share a single lookup,
    // even when it finds nothing.
    std::map<QString, QString> tables;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto header = entry->clsProds();
            const int slot = header->ID.trimmed().toInt();
            // Filled Lines also mark a slot as handled, so a dish listed in two variants is
            // computed once.
            if (!Menu_Dishes.Has(slot) || result.Slots[std::size_t(slot)].Lines)
                continue;
            clsSlot_Nutrition& figures = result.Slots[std::size_t(slot)];
            const std::shared_ptr<colBludo> lines = Menu_Dishes(slot);
            // The same lines of the same dish as at the last reading: its figures stand.
            if (reuse) {
                const clsSlot_Nutrition* before = previous->Slot(slot);
                // Lines are compared as pointers, not by content, so replaced lines must come as a
                // new list to be noticed. The previous result still owns its list, so a new one
                // cannot appear at the same address.
                if (before && before->Lines == lines && before->Dish == header->FullName) {
                    figures = *before;
                    continue;
                }
            }
            figures.Lines = lines;
            figures.Dish = header->FullName;
            const QString base = Base_Of_Slot(slot);
            auto table = tables.find(base);
            if (table == tables.end())
                table = tables.emplace(base, Recipe_Table_Of(base).value_or(QString())).first;
            dish_slots.push_back({slot, {table->second, header->FullName}});
            for (const auto& line : *lines)
                if (const auto code = Line_Code(*line->clsProds()))
                    codes.push_back(*code);
        }
    }
    // std::unique drops only neighbouring repeats, hence the sort first: 7, 3, 7 becomes 3, 7, 7
    // and then 3, 7.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const auto nutrients = Read_Product_Nutrients(codes);
    std::vector<clsDish_Key> keys;
    for (const auto& [slot, key] : dish_slots)
        keys.push_back(key);
    const auto fields = keys.empty() ? std::map<clsDish_Key, clsDish_Fields>() : Read_Dish_Fields(keys);
    for (const auto& [slot, key] : dish_slots) {
        clsSlot_Nutrition& figures = result.Slots[std::size_t(slot)];
        // at() throws if a key is absent, so Read_Dish_Fields has to return an entry for each key
        // asked. Fields are set first because the losses go into the next call.
        figures.Fields = fields.at(key);
        figures.Nutrition = Dish_Nutrition(Nutrition_Lines(*figures.Lines, nutrients), figures.Fields.Losses);
        figures.Mark = Dish_Mark(figures.Nutrition);
    }
    // Variant j is stored at j - 1, and a gap in the numbering keeps its default figures.
    result.Variants.resize(std::size_t(std::max(0, Variant_Dishes.Upper())));
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        // The sum goes over dish headers rather than slots, so a dish served in two variants
        // counts in both and twice in the day.
        for (const auto& entry : *Variant_Dishes(j)->colBludo())
            if (const clsSlot_Nutrition* figures = result.Slot(entry->clsProds()->ID.trimmed().toInt()))
                result.Variants[std::size_t(j - 1)] += figures->Nutrition;
        result.Day += result.Variants[std::size_t(j - 1)];
    }
    return result;
}

namespace {

// The norm's share is added in brackets only when a norm exists for this age group and meal and
// yields a text.
QString With_Norm(const clsNutrition& n, const QList<clsNorm_Row>& norms, const QString& age_group, const QString& meal)
{
    QString text = Nutrition_Text(n);
    if (const auto norm = Find_Norm(norms, age_group, meal)) {
        const QString share = Norm_Text(n, *norm);
        if (!share.isEmpty())
            text += QStringLiteral(" (") + share + u')';
    }
    return text;
}

}

std::map<int, clsNutrition> Menu_Slot_Nutrition(const clsMenu_Nutrition& nutrition)
{
    std::map<int, clsNutrition> slots_of;
    // Slots that no variant refers to have no Lines and are left out, so callers can tell them
    // from dishes with zero figures.
    for (std::size_t slot = 0; slot < nutrition.Slots.size(); ++slot)
        if (nutrition.Slots[slot].Lines)
            slots_of[int(slot)] = nutrition.Slots[slot].Nutrition;
    return slots_of;
}

// The number at the end of a node's key is a slot for "blu" and a variant for "mmn". Nodes with
// other keys get no mark.
QHash<QString, clsNutrition_Mark> Menu_Nutrition_Marks(const clsMenu_Tree& tree, const clsMenu_Nutrition& nutrition,
                                                          const QList<clsNorm_Row>& norms, const QString& age_group)
{
    QHash<QString, clsNutrition_Mark> marks;
    marks.reserve(qsizetype(tree.Nodes.size()));
    for (const clsMenu_Tree_Node& node : tree.Nodes) {
        if (node.Key.startsWith(QLatin1String("blu"))) {
            if (const clsSlot_Nutrition* figures = nutrition.Slot(Key_Last_Num(node.Key)))
                marks[node.Key] = figures->Mark;
        } else if (node.Key.startsWith(QLatin1String("mmn"))) {
            const int j = Key_Last_Num(node.Key);
            // Checks both the computed figures and the current workspace, since the index is used
            // in each; a variant without dishes gets no mark instead of a row of zeros.
            if (j < 1 || j > int(nutrition.Variants.size()) || !Variant_Dishes.Has(j)
                || Variant_Dishes(j)->colBludo()->Count() == 0)
                continue;
            const clsNutrition& n = nutrition.Variants[std::size_t(j - 1)];
            clsNutrition_Mark mark;
            mark.Incomplete = !n.Complete();
            mark.Text = QStringLiteral("%1, Б %2, Ж %3, У %4")
                            .arg((mark.Incomplete ? QStringLiteral("≥") : QString()) + Kcal_Text(n.Kcal), Grams_Text(n.P),
                                 Grams_Text(n.F), Grams_Text(n.C));
            mark.Tip = Nutrition_Text(n);
            // The node's text serves as the meal name, so renaming a variant changes which norm it
            // is measured against.
            if (const auto norm = Find_Norm(norms, age_group, node.Text)) {
                const QString share = Norm_Text(n, *norm);
                if (!share.isEmpty()) {
                    // The node has room for only the part before the first " — "; the tip shows
                    // the whole share.
                    mark.Text += QStringLiteral(" (") + share.section(QStringLiteral(" — "), 0, 0) + u')';
                    mark.Tip += u'\n' + share;
                    mark.Outside_Norm = !Within_Norm(n, *norm);
                }
            }
            marks[node.Key] = mark;
        }
    }
    return marks;
}

QString Marked_Node_Text(const QString& key, const QString& text, const clsNutrition_Mark& mark)
{
    if (mark.Text.isEmpty())
        return text;
    if (key.startsWith(QLatin1String("mmn")))
        return text + QStringLiteral(" — ") + mark.Text;
    // After the price's brackets: "<name> [<price>] [<kcal>] [<out>]".
    const qsizetype price_end = text.lastIndexOf(QStringLiteral("] ["));
    // Without a price and output pair there is no place between brackets, so the mark goes to the
    // end.
    if (price_end < 0)
        return text + QStringLiteral(" [") + mark.Text + u']';
    QString marked = text;
    // Inserting one past the found bracket keeps the price closed: "Суп [45] [250]" with mark
    // "120" becomes "Суп [45] [120] [250]". The last match is used so that brackets within the
    // name do not mislead it.
    marked.insert(price_end + 1, QStringLiteral(" [") + mark.Text + u']');
    return marked;
}

QString Day_Nutrition_Text(const clsMenu_Nutrition& nutrition, const QList<clsNorm_Row>& norms, const QString& age_group)
{
    // Without a single computed dish the text is empty, so no day total of zero is shown.
    if (std::none_of(nutrition.Slots.begin(), nutrition.Slots.end(), [](const clsSlot_Nutrition& s) { return bool(s.Lines); }))
        return {};
    return QStringLiteral("День: ") + With_Norm(nutrition.Day, norms, age_group, Day_Meal);
}

// Rows follow the order of variants and of dishes within them; a dish with no figures in the given
// result is skipped.
clsDaily_Menu Daily_Menu(const clsMenu_Nutrition& nutrition, const QDate& date, const clsSchool& school,
                         const QString& sale_point_name)
{
    clsDaily_Menu menu;
    // A school name of blanks alone counts as not filled in, and the sale point's name takes its
    // place.
    menu.School = school.School.trimmed().isEmpty() ? sale_point_name : school.School;
    menu.Department = school.Department;
    menu.Date = date;
    // Bounded by both lists, because the meal name is read from Menu_Variants at j - 1.
    for (int j = 1; j <= Variant_Dishes.Upper() && j <= int(Menu_Variants.size()); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            const auto header = entry->clsProds();
            const int slot = header->ID.trimmed().toInt();
            const clsSlot_Nutrition* figures = nutrition.Slot(slot);
            if (!figures)
                continue;
            clsDaily_Row row;
            row.Meal = Menu_Variants[std::size_t(j - 1)].Name;
            row.Section = figures->Fields.Section;
            row.Number = header->ID_Price;
            row.Dish = header->FullName;
            row.Out = Read_Dish_Output(header->out).Sum;
            // The price is worked out now from the slot's cost and the header, whereas the
            // nutrition beside it comes from the earlier computation.
            row.Price = Current_Price(Bludo_Cost(slot), header->SV);
            row.Nutrition = figures->Nutrition;
            menu.Rows.push_back(std::move(row));
        }
    }
    return menu;
}
