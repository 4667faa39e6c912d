#include "pricing/menu_figures.h"

#include <QLocale>

#include <algorithm>

namespace {

struct clsGroup
{
    QString Name;
    int Count = 0;
};

}

double Menu_Sale_Price(double cost, double sv)
{
    return cost * (sv + 100) / 100;
}

QString Menu_Price_Text(double price)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(price, 'f', 2);
}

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
    if (groups.empty() || (groups.size() == 1 && groups.front().Name.isEmpty()))
        return lines;
    for (const clsGroup& group : groups) {
        clsMenu_Sheet_Line heading;
        heading.Group = true;
        heading.Name = group.Name;
        lines.push_back(heading);
        for (std::size_t d = 0; d < dishes.size(); ++d) {
            const clsMenu_Dish& dish = dishes[d];
            if (dish.Group != group.Name)
                continue;
            clsMenu_Sheet_Line line;
            line.Name = dish.Name;
            line.Number = QStringLiteral("%1/%2").arg(group.Count).arg(d + 1);
            line.Out = dish.Out;
            line.Price = Menu_Price_Text(Menu_Sale_Price(dish.Cost, dish.SV));
            lines.push_back(line);
        }
    }
    return lines;
}
