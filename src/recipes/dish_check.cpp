/*
 * Decides whether a dish may be stored and words the messages for the user. First_Refusal stops at
 * the first fault, so a caller gets one text with the field and line to go to; net masses above
 * gross ones are no refusal but are listed apart, for a question the user can answer with yes.
 * Line numbers are 1-based throughout, while the list of lines is indexed from 0.
 */
#include "recipes/dish_check.h"

namespace {

QString Product_Of(const Dish_Line& line) { return line.Full_Name.isEmpty() ? line.Short_Name : line.Full_Name; }

QString Line_Prefix(const Dish& dish, int n, const QList<int>& numbers = {})
{
    return QStringLiteral("Блюдо «%1», строка %2").arg(dish.Name, QString::number(n <= numbers.size() ? numbers[n - 1] : n));
}

std::optional<Dish_Refusal> Mass_Refusal(const Dish& dish, int n, const QString& text, bool gross,
                                         const QList<int>& numbers)
{
    const std::optional<double> mass = Mass_Of_Text(text);
    // Zero and negative masses fall through with the unreadable ones: "0" is refused as not
    // positive, a blank text as not given.
    if (mass && *mass > 0)
        return std::nullopt;
    const QString which = gross ? QStringLiteral("брутто") : QStringLiteral("нетто");
    const Dish_Field field = gross ? Dish_Field::Gross : Dish_Field::Net;
    const QString prefix = Line_Prefix(dish, n, numbers) + QStringLiteral(" (") + Product_Of(dish.Lines[n - 1]) + u')';
    if (text.trimmed().isEmpty())
        return Dish_Refusal{field, n, prefix + QStringLiteral(": не указана масса ") + which + u'.'};
    return Dish_Refusal{field, n,
                        prefix + QStringLiteral(": масса ") + which + QStringLiteral(" «") + text.trimmed()
                            + QStringLiteral("» должна быть положительным числом.")};
}

}

std::optional<QString> Name_Clash(const QString& name, const QStringList& names, const QString& except)
{
    // The stored spelling is returned, so a message can name the entry as the base holds it.
    for (const QString& stored : names)
        if (stored != except && stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    return std::nullopt;
}

std::optional<Dish_Refusal> First_Refusal(const Dish& dish, const QString& original_name,
                                          const QStringList& dish_names, const QString& base_name,
                                          const QList<int>& line_numbers)
{
    QStringList others;
    // The dish's own stored name is left out by exact comparison, so a dish can be saved under its
    // unchanged name, or changed only in letter case, from "Суп" to "суп".
    for (const QString& stored : dish_names)
        if (stored != original_name)
            others << stored;
    if (const Name_Check name = Check_List_Name(dish.Name, Dish_Name_Rule(base_name), others); !name.Refusal.isEmpty())
        return Dish_Refusal{Dish_Field::Name, 0, name.Refusal};
    if (dish.Out.trimmed().isEmpty())
        return Dish_Refusal{Dish_Field::Out, 0, QStringLiteral("Блюдо «%1»: не указан выход.").arg(dish.Name)};
    if (!Read_Output(dish.Out))
        return Dish_Refusal{
            Dish_Field::Out, 0,
            QStringLiteral("Блюдо «%1»: выход «%2» должен быть числом или числами через «/», например 250/10.")
                .arg(dish.Name, dish.Out.trimmed())};
    for (int n = 1; n <= dish.Lines.size(); ++n) {
        const Dish_Line& line = dish.Lines[n - 1];
        const QString code = line.Code.trimmed();
        if (code.isEmpty())
            return Dish_Refusal{Dish_Field::Product, n,
                                Line_Prefix(dish, n, line_numbers) + QStringLiteral(": не выбран продукт.")};
        if (!Code_Of_Text(code))
            return Dish_Refusal{Dish_Field::Product, n,
                                Line_Prefix(dish, n, line_numbers)
                                    + QStringLiteral(": код продукта «%1» не является целым числом.")
                                                           .arg(code)};
        if (auto refusal = Mass_Refusal(dish, n, line.Gross, true, line_numbers))
            return refusal;
        if (auto refusal = Mass_Refusal(dish, n, line.Net, false, line_numbers))
            return refusal;
    }
    return std::nullopt;
}

QList<int> Net_Above_Gross(const Dish& dish)
{
    QList<int> lines;
    for (int n = 1; n <= dish.Lines.size(); ++n) {
        const auto gross = Mass_Of_Text(dish.Lines[n - 1].Gross);
        const auto net = Mass_Of_Text(dish.Lines[n - 1].Net);
        // A line with an unreadable mass is passed over, and equal masses raise no question: 100
        // and 100 is not listed, 100 gross and 120 net is.
        if (gross && net && *net > *gross)
            lines << n;
    }
    return lines;
}

QString Net_Above_Gross_Question(const Dish& dish, int line)
{
    // The line must exist: the index is not checked.
    const Dish_Line& l = dish.Lines[line - 1];
    const auto gross = Mass_Of_Text(l.Gross);
    const auto net = Mass_Of_Text(l.Net);
    return Line_Prefix(dish, line) + QStringLiteral(" (") + Product_Of(l) + QStringLiteral("): масса нетто ")
           + (net ? Shown_Mass(*net) : l.Net) + QStringLiteral(" больше массы брутто ")
           + (gross ? Shown_Mass(*gross) : l.Gross) + QStringLiteral(".\nСохранить так?");
}

QString Typed_Dish_Name(const QString& typed) { return typed.simplified(); }

Name_List_Rule Dish_Name_Rule(const QString& base_name)
{
    // base_name is captured by copy, since the returned rule can be used after the caller's string
    // is gone.
    return {QStringLiteral("Наименование блюда"),
            [base_name](const QString& other) { return QStringLiteral("Блюдо «%1» уже есть в базе «%2».").arg(other, base_name); }};
}

Name_List_Rule Base_Name_Rule()
{
    return {QStringLiteral("Наименование базы рецептур"),
            [](const QString& other) { return QStringLiteral("База «%1» уже есть.").arg(other); }};
}
