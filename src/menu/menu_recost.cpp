/*
 * Builds every dish of the workspace again from its recipe at present prices, then puts the new
 * lines into the old slots. Recost_Menu first lists the dishes with their slots and recipe tables,
 * and clsMenu_Source reads the rows they need in bulk. Build_Dish then takes its data from that
 * source and the results wait in a list parallel to the dishes. Only the last loop changes the
 * workspace and fills the result, so the three stages must keep this order.
 */
#include "menu/menu_recost.h"

#include "recipes/browser_store.h"
#include "menu/menu_add.h"
#include "recipes/recipe_store.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "pricing/price_lookup.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A dish of the workspace to build again.
struct clsMenu_Dish_Ref
{
    // Shared with the variant's own entry, so what the last loop writes here changes the menu
    // itself.
    std::shared_ptr<clsProds> Header;
    int Slot = 0;
    QString Base;                 // the display name its lines name
    std::optional<QString> Table; // that base's recipe table
};

// The rows of every dish of the menu read ahead: the recipe rows of each table, the seasons
// and prices of every product they name, the table of bases.
class clsMenu_Source : public clsDish_Source
{
public:
    // base_names: the display name of each recipe table, as Base_Name_By_Table finds it (the
    // first row of the table of bases that names the table).
    clsMenu_Source(const std::vector<clsMenu_Dish_Ref>& dishes, long long sale_point, int month,
                   QHash<QString, QString> base_names)
        : m_Base_Names(std::move(base_names))
    {
        std::map<QString, QStringList> names_by_table;
        // Dishes without a recipe table are left out here; Recost_Menu does not ask the source
        // about them either.
        for (const clsMenu_Dish_Ref& dish : dishes)
            if (dish.Table)
                names_by_table[*dish.Table] << dish.Header->FullName;
        std::vector<long long> all;
        for (const auto& [table, names] : names_by_table) {
            m_Missing[table] = Missing_Recipe_Column(table);
            // Only an empty string means that the table can be read. With no value, or with a
            // column named, its dishes are not loaded and m_Dishes has no entry for it.
            if (!m_Missing[table] || !m_Missing[table]->isEmpty())
                continue;
            auto& rows = m_Dishes[table] = Read_Recipe_Dishes(table, names);
            for (const auto& [name, dish] : rows)
                Add_Product_Codes(dish.Products, all);
        }
        // Sorting puts equal codes side by side for unique to drop, so a product used by several
        // dishes is asked for once: 7, 3, 7 becomes 3, 7.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        m_Seasons = Read_Product_Seasons(all, month);
        m_Prices = Find_Prod_Prices(all, sale_point, Get_Global_Nac());
    }

    // Here and in the lookups below, at() throws for a key that was not read ahead, so Build_Dish
    // may ask only about tables, dishes and products the constructor covered.
    std::optional<QString> Missing_Column(const QString& table) override { return m_Missing.at(table); }
    std::optional<clsRecipe_Header> Header(const QString& table, const QString& dish) override
    {
        return m_Dishes.at(table).at(dish).Header;
    }
    std::vector<clsRecipe_Product> Products(const QString& table, const QString& dish) override
    {
        return m_Dishes.at(table).at(dish).Products;
    }
    // The month argument is ignored: the seasons were read for the constructor's month, so the
    // options given to Build_Dish must carry the same one.
    clsProduct_Season Season(long long code, int) override { return m_Seasons.at(code); }
    std::optional<double> Price(long long code) override { return m_Prices.at(code); }
    QString Base_Name(const QString& table) override
    {
        const auto found = m_Base_Names.constFind(table);
        return found == m_Base_Names.constEnd() ? QString() : *found;
    }

private:
    QHash<QString, QString> m_Base_Names;
    std::map<QString, std::optional<QString>> m_Missing;
    std::map<QString, std::map<QString, clsRecipe_Dish>> m_Dishes;
    std::map<long long, clsProduct_Season> m_Seasons;
    std::map<long long, std::optional<double>> m_Prices;
};

// Worked out from the lines now in the slot, so the same call gives the old price before the lines
// are replaced and the new one after.
double Sale_Price(const clsProds& header, int slot) { return Current_Price(Bludo_Cost(slot), header.SV); }

}

clsRecost_Result Recost_Menu(long long sale_point, int month)
{
    clsRecost_Result result;
    // Must live until the function returns, so that all the reads below fall within it.
    const clsRead_Snapshot snapshot;

    // The table of bases once: display name to recipe table (the first row of a name) and back.
    QHash<QString, QString> table_of_base;
    QHash<QString, QString> base_of_table;
    for (const Recipe_Base_Row& base : Load_Recipe_Bases()) {
        // QHash::insert would overwrite an earlier entry; the check keeps the first row when a
        // name or a table occurs twice.
        if (!table_of_base.contains(base.BD_Name))
            table_of_base.insert(base.BD_Name, base.BD_Table);
        if (!base_of_table.contains(base.BD_Table))
            base_of_table.insert(base.BD_Table, base.BD_Name);
    }

    std::vector<clsMenu_Dish_Ref> dishes;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& entry : *Variant_Dishes(j)->colBludo()) {
            clsMenu_Dish_Ref dish;
            dish.Header = entry->clsProds();
            dish.Slot = dish.Header->ID.trimmed().toInt();
            // The first line, counted from 1, gives the base's name. An empty slot leaves Base
            // empty, and the dish is passed over when building.
            if (Menu_Dishes.Has(dish.Slot) && Menu_Dishes(dish.Slot)->Count() > 0)
                dish.Base = Menu_Dishes(dish.Slot)->Item(1)->clsProds()->ID;
            const auto table = table_of_base.constFind(dish.Base);
            if (table != table_of_base.constEnd())
                dish.Table = *table;
            dishes.push_back(std::move(dish));
        }
    }

    clsMenu_Source source(dishes, sale_point, month, base_of_table);

    // Every dish is built before any of them changes: a failing read leaves the menu whole.
    std::vector<std::optional<clsBuilt_Dish>> built;
    built.reserve(dishes.size());
    for (const clsMenu_Dish_Ref& dish : dishes) {
        // An output that cannot be read as a number gives no value, and the dish cannot be built
        // without it.
        const std::optional<double> out = Number_Or_None(dish.Header->out);
        if (!dish.Table || !out || !Menu_Dishes.Has(dish.Slot) || Menu_Dishes(dish.Slot)->Count() == 0) {
            // The empty entry keeps built[i] in step with dishes[i] and marks the dish as not
            // re-costed.
            built.emplace_back();
            continue;
        }
        clsAdd_Options options;
        options.Month = month;
        options.Quiet = true;
        built.push_back(Build_Dish(source, dish.Header->FullName, *dish.Table, *out, dish.Slot, options));
    }

    for (std::size_t i = 0; i < dishes.size(); ++i) {
        const clsMenu_Dish_Ref& dish = dishes[i];
        clsProds& header = *dish.Header;
        // Must be taken before the slot gets its new lines, since the cost comes from them.
        const double old_price = Sale_Price(header, dish.Slot);
        result.Old_Total += old_price;
        if (!built[i]) {
            result.Not_Recosted << header.FullName + QStringLiteral(" (") + dish.Base + u')';
            // The unchanged price goes into both totals, so their difference comes from the
            // rebuilt dishes alone: a dish kept at 50 adds 50 to each.
            result.New_Total += old_price;
            continue;
        }
        Menu_Dishes.Set(dish.Slot, built[i]->Lines);
        // A recipe without a code leaves the header's present one in place.
        if (!built[i]->Header->ID_Price.isEmpty())
            header.ID_Price = built[i]->Header->ID_Price;
        // A price kept by an earlier run stays: going from 50 to 55 and then to 60 leaves
        // Old_Price at 50, while Old_Total of the second run counts 55.
        if (!header.Old_Price)
            header.Old_Price = old_price;
        const double new_price = Sale_Price(header, dish.Slot);
        result.New_Total += new_price;
        ++result.Dishes;
        // The printed forms are compared, so a difference too small to show in the price does not
        // count as a change.
        if (Price_Text(new_price) != Price_Text(old_price))
            ++result.Changed;
        // Such a dish still counts as re-costed and its new lines stay in the menu; the list only
        // reports the products without a price.
        const QStringList no_price = No_Price_Names(*built[i]->Lines);
        if (!no_price.isEmpty())
            result.No_Price << header.FullName + QStringLiteral(": ") + no_price.join(QStringLiteral(", "));
    }
    return result;
}
