/*
 * Turns the product lines of a dish into energy and nutrients per portion, adds such results up,
 * measures them against norms and writes them as Russian text. Dish_Nutrition yields a
 * clsNutrition, and operator+= merges portions into meals and days, carrying the Missing names
 * along, so one incomplete part leaves the sum incomplete. Within_Norm and Norm_Text both judge
 * through Share_Within, so the verdict and the text agree. Apart from two constant locale objects,
 * nothing is kept between calls.
 */
#include "nutrition/nutrition_figures.h"

#include <QLocale>

#include <cmath>

namespace {

// Made once: the figures of a large menu are written many times over.
const QLocale& Russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

}

clsNutrition& clsNutrition::operator+=(const clsNutrition& other)
{
    P += other.P;
    F += other.F;
    C += other.C;
    Kcal += other.Kcal;
    for (const QString& name : other.Missing)
        if (!Missing.contains(name))
            Missing << name;
    return *this;
}

clsNutrition Dish_Nutrition(const std::vector<clsNutrition_Line>& lines, const clsLosses& losses)
{
    clsNutrition n;
    // Percent lost becomes the fraction kept: a loss of 6 gives 0.94, a loss of 100 gives 0.
    const double keep_p = 1 - losses.P / 100;
    const double keep_f = 1 - losses.F / 100;
    const double keep_c = 1 - losses.C / 100;
    for (const clsNutrition_Line& line : lines) {
        if (!line.Per_100) {
            if (!n.Missing.contains(line.Name))
                n.Missing << line.Name;
            continue;
        }
        const clsNutrients& per = *line.Per_100;
        const double share = line.Netto / 100;
        const double p = per.P * share * keep_p;
        const double f = per.F * share * keep_f;
        const double c = per.C * share * keep_c;
        n.P += p;
        n.F += f;
        n.C += c;
        // Energy shrinks by the ratio of worked-out energy after and before the losses. With 100 g
        // net, P 10, F 10, C 0 and losses of 6 % and 12 %, 130 falls to 4·9.4 + 9·8.8 = 116.8, so
        // a given 140 kcal becomes about 125.8.
        const double worked_before = per.Worked_Out_Kcal() * share;
        const double energy = per.Energy() * share;
        // Without the nutrients to share the losses by, the given energy stays whole.
        n.Kcal += worked_before > 0 ? energy * (4 * p + 9 * f + 4 * c) / worked_before : energy;
    }
    return n;
}

QString No_Nutrition_Text(const QStringList& names)
{
    return names.isEmpty() ? QString() : QStringLiteral("Нет данных о пищевой ценности: ") + names.join(QStringLiteral(", "));
}

QString Kcal_Text(double kcal) { return Russian().toString(std::round(kcal), 'f', 0) + QStringLiteral(" ккал"); }

QString Grams_Text(double grams)
{
    // Separate from Russian() because grams are written without a thousands separator, while
    // Kcal_Text keeps it.
    static const QLocale locale = [] {
        QLocale plain(QLocale::Russian, QLocale::Russia);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain;
    }();
    return locale.toString(grams, 'f', 1);
}

QString Nutrition_Text(const clsNutrition& n)
{
    QString text = QStringLiteral("%1, Б %2, Ж %3, У %4").arg(Kcal_Text(n.Kcal), Grams_Text(n.P), Grams_Text(n.F), Grams_Text(n.C));
    if (!n.Complete())
        text += QStringLiteral("; ") + No_Nutrition_Text(n.Missing);
    return text;
}

std::optional<double> Share_Of_Norm(double value, double norm)
{
    if (norm <= 0)
        return std::nullopt;
    return value / norm * 100;
}

namespace {

bool Share_Within(double value, double norm)
{
    // A norm of 0 or less has no share and counts as within, so a nutrient without a norm cannot
    // put a meal outside. Both edges, 90 % and 110 %, pass.
    const std::optional<double> share = Share_Of_Norm(value, norm);
    // A share on the edge is within, whatever the rounding of its division.
    return !share || std::abs(*share - 100) <= Norm_Tolerance + 1e-9;
}

QString Percent_Text(double share) { return Russian().toString(std::round(share), 'f', 0) + QStringLiteral(" %"); }

}

bool Within_Norm(const clsNutrition& n, const clsNorm& norm)
{
    return Share_Within(n.Kcal, norm.Kcal) && Share_Within(n.P, norm.P) && Share_Within(n.F, norm.F)
           && Share_Within(n.C, norm.C);
}

QString Norm_Text(const clsNutrition& n, const clsNorm& norm)
{
    const std::optional<double> energy = Share_Of_Norm(n.Kcal, norm.Kcal);
    if (!energy)
        return {};
    QString text = Percent_Text(*energy) + QStringLiteral(" нормы по энергии");
    QStringList outside;
    const std::pair<QString, std::pair<double, double>> parts[] = {{QStringLiteral("энергия"), {n.Kcal, norm.Kcal}},
                                                                   {QStringLiteral("белки"), {n.P, norm.P}},
                                                                   {QStringLiteral("жиры"), {n.F, norm.F}},
                                                                   {QStringLiteral("углеводы"), {n.C, norm.C}}};
    // Dereferencing the share holds because Share_Within is true whenever there is none. The test
    // uses the unrounded share: 110.4 % is listed as outside although it is shown as "110 %".
    for (const auto& [name, figures] : parts)
        if (!Share_Within(figures.first, figures.second))
            outside << name + u' ' + Percent_Text(*Share_Of_Norm(figures.first, figures.second));
    if (!outside.isEmpty())
        text += QStringLiteral(" — вне нормы: ") + outside.join(QStringLiteral(", "));
    return text;
}
