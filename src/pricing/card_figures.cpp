/*
 * Turns the product lines of one dish into the numbers of its costing card. The settings texts are
 * converted to values first, and the unit coefficient and the per-unit flags come from separate
 * price lookups. Card_Figures then works on what it is handed, without querying anything itself.
 * The flags are matched to the lines by position, so both must come from the same list in the same
 * order.
 */
#include "pricing/card_figures.h"

#include "model/value_reader.h"
#include "pricing/price_lookup.h"
#include "settings/settings_store.h"

#include <QLocale>

#include <cmath>

// A code that is no whole number still counts as wanted here; ReCalc_Unit gives nothing for it,
// and Card_Figures recalculates only when it is also handed a coefficient.
bool clsCard_Figure_Settings::ReCalc_Wanted() const
{
    return bReCalcPrice && lCodeReCalc != QLatin1String("0");
}

std::optional<long long> clsCard_Figure_Settings::ReCalc_Unit() const
{
    return Text_To_Whole(lCodeReCalc);
}

clsCard_Figure_Settings Card_Figure_Settings(const QString& dSumm, const QString& dKoefPrice,
                                             const QString& bReCalcPrice, const QString& lCodeReCalc)
{
    clsCard_Figure_Settings s;
    // Whole numbers round half to even, as the stored texts were always converted.
    // Settings are typed by hand: either decimal separator is taken.
    s.dSumm = std::nearbyint(Text_To_Number(dSumm).value_or(0));
    // A readable 0 is kept as 0, not turned into 1, which is why Card_Figures tests the scale
    // before dividing by it.
    s.dKoefPrice = dKoefPrice.isEmpty() ? 1 : Text_To_Number(dKoefPrice).value_or(1);
    s.bReCalcPrice = bReCalcPrice != QLatin1String("0");
    s.lCodeReCalc = lCodeReCalc;
    return s;
}

clsCard_Figure_Settings Read_Card_Figure_Settings()
{
    return Card_Figure_Settings(Reg_Get(Sections::Calc, QStringLiteral("dSumm"), QStringLiteral("0")),
                                Reg_Get(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("1")),
                                Reg_Get(Sections::Calc, QStringLiteral("bReCalcPrice"), QStringLiteral("0")),
                                Reg_Get(Sections::Calc, QStringLiteral("lCodeReCalc"), QStringLiteral("0")));
}

std::optional<double> Find_Unit_Koef(long long unit_id)
{
    // A coefficient of 0 could not divide a price.
    const auto koef = Read_EdI_Koef(unit_id);
    if (!koef || *koef == 0)
        return std::nullopt;
    return koef;
}

double ReCalc_Price(double price, double koef, double dKoefPrice)
{
    return price / koef * dKoefPrice;
}

std::vector<bool> Lines_Priced_Per_Unit(const colBludo& lines)
{
    std::vector<bool> per_unit;
    for (const auto& item : lines) {
        std::optional<long long> code;
        try {
            // A code that cannot be read leaves the line unpriced but must not end the loop, since
            // the result needs one entry per line.
            code = Read_Code(item->clsProds()->Kod);
        } catch (const clsError&) {
        }
        std::optional<double> koef;
        if (code)
            Get_Prod_Price(0, *code, false, 0, false, 0, &koef);
        // An unset coefficient means no delivery row was found, which is different from the 1
        // given for a row without a unit.
        per_unit.push_back(koef && *koef == 1);
    }
    return per_unit;
}

clsCard_Figures Card_Figures(const colBludo& lines, double d, const clsCard_Figure_Settings& settings,
                             std::optional<double> unit_koef, const std::vector<bool>& per_unit)
{
    clsCard_Figures f;
    double total = settings.dSumm;
    int i = 0;
    for (const auto& item : lines) {
        const auto line = item->clsProds();
        ++i;
        if (i == 1) {
            f.Dish_Name = line->NameND;
            f.Out = line->out;
        }
        // Pieces stay pieces: neither the mass scale nor the recalculation to a unit of mass.
        const bool in_pieces = std::size_t(i - 1) < per_unit.size() && per_unit[std::size_t(i - 1)];
        const double k = in_pieces ? 1 : settings.dKoefPrice;
        const bool recalc = !in_pieces && settings.ReCalc_Wanted() && unit_koef.has_value();
        clsCard_Line c;
        c.Number = i;
        c.Name = line->FullName;
        // With a scale of 1000, a Brutto of 200 and a cost of 5, the norm is 200 * 100 / 1000 = 20
        // and the price is 5 / 200 * 1000 = 25.
        if (k != 0)
            c.Norm = line->Brutto * 100 / k;
        if (line->Brutto != 0)
            c.Price = line->En / line->Brutto * k;
        if (recalc && c.Price)
            c.ReCalc_Price = ReCalc_Price(*c.Price, *unit_koef, k);
        // The sum comes straight from the line's cost, so a line with a Brutto of 0 has no price
        // but still adds to the total.
        c.Summ = line->En * 100;
        total += line->En;
        f.Lines.push_back(std::move(c));
    }
    // The total includes the starting sum, so that is marked up too. A total of 50 with d = 20
    // gives a set of 5000, a markup of 1000 and a sale price of 120 * 50 / 100 = 60.
    f.Total = total;
    f.Set_100 = total * 100;
    f.Has_Markup = d != 0;
    if (f.Has_Markup)
        f.Markup = total * 100 * d / 100;
    f.Sale_Price = (d + 100) * total / 100;
    const QStringList no_price = No_Price_Names(lines);
    if (!no_price.isEmpty())
        f.No_Price_Note = QStringLiteral("Нет цены: ") + no_price.join(QStringLiteral(", "));
    return f;
}

QString Format_Markup_Percent(double value)
{
    const long long hundredths = std::llround(std::fabs(value) * 100);
    const long long whole = hundredths / 100;
    const int cents = int(hundredths % 100);
    QString text;
    // The sign depends on the rounded value, so -0.004 is written without a minus.
    if (value < 0 && hundredths != 0)
        text += QLocale().negativeSign();
    if (whole != 0)
        text += QString::number(whole);
    text += QLocale().decimalPoint();
    if (cents != 0) {
        // Padding to two digits keeps 1.05 apart from 1.5: 5 becomes "05", while 50 becomes "50"
        // and then loses its zero.
        QString digits = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += digits;
    }
    return text;
}
