/*
 * Builds the texts of a menu sheet and the column spans of its table from the dishes and settings
 * passed in. No function needs another to have run first. A dish's sale price is worked out here
 * from its cost and markup and turned into text at once, so callers get no number to calculate
 * with.
 */
#include "pricing/menu_figures.h"

#include "pricing/price_correction_figures.h"
#include "settings/helpers.h"

#include <QLocale>

#include <algorithm>

namespace {

struct clsGroup
{
    QString Name;
    int Count = 0;
};

}

// Goes over the dishes twice: each dish number carries its group's total, so the counts must be
// complete before lines are written. Groups A, B, A give heading A with 2/1 and 2/2, then B with
// 1/1.
std::vector<clsMenu_Sheet_Line> Menu_Sheet_Lines(const std::vector<clsMenu_Dish>& dishes)
{
    std::vector<clsGroup> groups;
    for (const clsMenu_Dish& dish : dishes) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const clsGroup& g) { return g.Name == dish.Group; });
        if (it == groups.end())
            groups.push_back({dish.Group, 1});
        else
            ++it->Count;
    }

    std::vector<clsMenu_Sheet_Line> lines;
    // An unnamed group suppresses the lines only when it stands alone; beside others it gets a
    // heading with an empty name.
    if (groups.empty() || (groups.size() == 1 && groups.front().Name.isEmpty()))
        return lines;
    for (const clsGroup& group : groups) {
        clsMenu_Sheet_Line heading;
        heading.Group = true;
        heading.Name = group.Name;
        lines.push_back(heading);
        int position = 0;
        for (const clsMenu_Dish& dish : dishes) {
            if (dish.Group != group.Name)
                continue;
            clsMenu_Sheet_Line line;
            line.Name = dish.Name;
            line.Number = QString::number(group.Count) + QLatin1Char('/') + QString::number(++position);
            line.Out = dish.Out;
            line.Price = Price_Text(Current_Price(dish.Cost, dish.SV));
            line.Nutrition = dish.Nutrition;
            lines.push_back(line);
        }
    }
    return lines;
}

QStringList Menu_Sheet_Notes(const std::vector<clsMenu_Dish>& dishes)
{
    QStringList notes;
    for (const clsMenu_Dish& dish : dishes)
        if (!dish.No_Price.isEmpty())
            notes << QStringLiteral("Нет цены: ") + dish.No_Price.join(QStringLiteral(", ")) + QStringLiteral(" — блюдо «")
                         + dish.Name + QStringLiteral("»");
    // A separate pass keeps the price notes ahead of the nutrition notes; a dish lacking both gets
    // one of each.
    for (const clsMenu_Dish& dish : dishes)
        if (dish.Nutrition && !dish.Nutrition->Complete())
            notes << No_Nutrition_Text(dish.Nutrition->Missing) + QStringLiteral(" — блюдо «") + dish.Name
                         + QStringLiteral("»");
    return notes;
}

QString Menu_Sheet_Date(const QDate& date)
{
    return QStringLiteral("на «") + date.toString(QStringLiteral("dd")) + QStringLiteral("» ")
           + Month_Name(date.month(), false, true) + u' ' + date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г.");
}

std::vector<std::pair<int, int>> Menu_Table_Bands(int first_col, int name_col, int out_col, int price_col)
{
    std::vector<int> columns;
    for (int column : {first_col, name_col, out_col, price_col})
        if (column >= 1)
            columns.push_back(column);
    std::sort(columns.begin(), columns.end());
    // unique drops only neighbouring duplicates, so it relies on the sort. Columns 1, 2, 5, 7 give
    // (1, 1), (2, 4), (5, 6), (7, 7).
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    std::vector<std::pair<int, int>> bands;
    for (std::size_t i = 0; i < columns.size(); ++i)
        bands.emplace_back(columns[i], i + 1 < columns.size() ? columns[i + 1] - 1 : columns[i]);
    return bands;
}

QString Approver_Title(const QString& dir_tit)
{
    static const QString Approve = QStringLiteral("УТВЕРЖДАЮ");
    QString title = dir_tit.trimmed();
    if (!title.startsWith(Approve, Qt::CaseInsensitive))
        return title;
    // Trimming before the colon test accepts a space ahead of the colon; the word alone gives an
    // empty title.
    title = title.mid(Approve.size()).trimmed();
    if (title.startsWith(QLatin1Char(':')))
        title = title.mid(1).trimmed();
    return title;
}
