/*
 * Computes the figures of a costing card from the lines of a dish: norm, price and sum of each
 * line, then total, markup and sale price. The settings are parsed from stored text, Line_Units
 * finds a unit for each line, and Card_Figures combines the two. The units run parallel to the
 * lines, so both must come from the same collection in the same order.
 */
#include "pricing/card_figures.h"

#include "model/busy_pointer.h"
#include "model/messages.h"
#include "model/value_reader.h"
#include "pricing/price_lookup.h"
#include "settings/settings_store.h"

#include <QLocale>

#include <cmath>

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
    // A blank text keeps the default scale without complaint. An unreadable or out-of-range one
    // keeps it too, but its text is saved, and Read_Card_Figure_Settings tells the user.
    if (!dKoefPrice.trimmed().isEmpty()) {
        const std::optional<double> k = Text_To_Number(dKoefPrice);
        if (k && *k >= Koef_Price_Least && *k <= Koef_Price_Most)
            s.dKoefPrice = *k;
        else
            s.Refused_KoefPrice = dKoefPrice;
    }
    // Anything other than exactly "0" switches the recalculation on.
    s.bReCalcPrice = bReCalcPrice != QLatin1String("0");
    s.lCodeReCalc = lCodeReCalc;
    return s;
}

// The limits and the default scale are written out in this text, so a change of Koef_Price_Least
// or Koef_Price_Most has to be repeated here.
QString KoefPrice_Refusal(const QString& stored)
{
    return QStringLiteral("Параметр \"dKoefPrice\" раздела \"Calc\" настроек (масштаб нормы и цены) равен "
                          "«%1»: нужно число от 0,000001 до 1 000 000. Калькуляция составлена с масштабом 1.")
        .arg(stored);
}

clsCard_Figure_Settings Read_Card_Figure_Settings()
{
    const clsCard_Figure_Settings s =
        Card_Figure_Settings(Reg_Get(Sections::Calc, QStringLiteral("dSumm"), QStringLiteral("0")),
                             Reg_Get(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("1")),
                             Reg_Get(Sections::Calc, QStringLiteral("bReCalcPrice"), QStringLiteral("0")),
                             Reg_Get(Sections::Calc, QStringLiteral("lCodeReCalc"), QStringLiteral("0")));
    // Read for every card: a command of many cards tells it once.
    static QStringList told;
    // Remembered by text for the whole run of the program: the same refused value is told once, a
    // different one is told again.
    if (!s.Refused_KoefPrice.isEmpty() && !told.contains(s.Refused_KoefPrice)) {
        told << s.Refused_KoefPrice;
        const clsNormal_Pointer pointer;
        Msg_Box(KoefPrice_Refusal(s.Refused_KoefPrice), Msg_Buttons::OK, Msg_Icon::Exclamation, App_Title);
    }
    return s;
}

// An unknown unit and one with coefficient 0 give the same empty result, so callers have a single
// case to handle.
std::optional<clsPrice_Unit> Find_Unit(long long unit_id)
{
    // A coefficient of 0 could not divide a price.
    const auto unit = Read_EdI_Unit(unit_id);
    if (!unit || unit->Koef == 0)
        return std::nullopt;
    return unit;
}

// All codes are looked up in one call, then spread back over the lines. A line without a code
// keeps its place with an empty unit, or the later units would shift to the wrong lines. The
// lookup must hold an entry for each code asked, because at() throws on a missing one.
std::vector<std::optional<clsPrice_Unit>> Line_Units(const colBludo& lines)
{
    std::vector<std::optional<long long>> codes;
    std::vector<long long> known;
    for (const auto& item : lines) {
        const std::optional<long long> code = Code_Or_None(item->clsProds()->Kod);
        codes.push_back(code);
        if (code)
            known.push_back(*code);
    }
    const auto units = Find_Price_Units(known);
    std::vector<std::optional<clsPrice_Unit>> result;
    for (const auto& code : codes)
        result.push_back(code ? units.at(*code) : std::nullopt);
    return result;
}

clsCard_Figures Card_Figures(const colBludo& lines, double d, const clsCard_Figure_Settings& settings,
                             const std::optional<clsPrice_Unit>& recalc_unit,
                             const std::vector<std::optional<clsPrice_Unit>>& units)
{
    clsCard_Figures f;
    // The fixed sum from the settings is part of the total from the start, so the markup applies
    // to it as well.
    double total = settings.dSumm;
    int i = 0;
    for (const auto& item : lines) {
        const auto line = item->clsProds();
        ++i;
        if (i == 1) {
            f.Dish_Name = line->NameND;
            f.Out = line->out;
        }
        // A units list shorter than the lines is accepted: the remaining lines simply have no
        // unit.
        const std::optional<clsPrice_Unit> own =
            std::size_t(i - 1) < units.size() ? units[std::size_t(i - 1)] : std::nullopt;
        // Pieces stay pieces: neither the mass scale nor the recalculation to a unit of mass.
        const bool in_pieces = own && own->Koef == 1;
        const bool recalc = !in_pieces && settings.ReCalc_Wanted() && recalc_unit.has_value();
        clsCard_Line c;
        c.Number = i;
        c.Name = line->FullName;
        if (settings.dKoefPrice == 1) {
            // The masses are in units of the recipe; Koef turns them into the unit priced.
            const clsPrice_Unit unit = recalc ? *recalc_unit : own.value_or(clsPrice_Unit{});
            // With Brutto 0.2, En 50 and Koef 10 the norm is 0.2 * 100 * 10 = 200 and the price 50
            // / 2 = 25; their product, 5000, equals the line's Summ. At zero mass the price stays
            // empty instead of dividing by zero.
            c.Norm = line->Brutto * 100 * unit.Koef;
            if (line->Brutto * unit.Koef != 0)
                c.Price = line->En / (line->Brutto * unit.Koef);
            c.Unit = unit.Name;
        } else {
            // The scale divides the norm and multiplies the price. With Brutto 0.2, En 50 and k 2
            // they are 10 and 500; recalculated to a unit with Koef 10 they become 50 and 100, and
            // the product is 5000 both times. A line by mass gets a unit name only when it is
            // recalculated.
            const double k = in_pieces ? 1 : settings.dKoefPrice;
            c.Norm = line->Brutto * 100 / k;
            if (line->Brutto != 0)
                c.Price = line->En / line->Brutto * k;
            if (in_pieces)
                c.Unit = own->Name;
            if (recalc) {
                // Norm and price move together, so that their product stays the line's sum.
                if (c.Price)
                    c.Price = *c.Price / recalc_unit->Koef * k;
                c.Norm = *c.Norm * recalc_unit->Koef / k;
                c.Unit = recalc_unit->Name;
            }
        }
        c.Summ = line->En * 100;
        total += line->En;
        f.Lines.push_back(std::move(c));
    }
    f.Total = total;
    // With a total of 50 and d of 20, Set_100 is 5000, the markup 1000 and the sale price 120 * 50
    // / 100 = 60. Set_100 and Markup are for a hundred, Total and Sale_Price for one.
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
    // Works in whole hundredths, so that rounding carries into the whole part: 1.999 becomes 200
    // hundredths and prints as 2 with a bare separator. Zeros are not filled in: 12.5 gives "12,5"
    // with a comma locale, 0.05 gives ",05" and 0 only the separator.
    const long long hundredths = std::llround(std::fabs(value) * 100);
    const long long whole = hundredths / 100;
    const int cents = int(hundredths % 100);
    QString text;
    // A value that rounds to zero, such as -0.004, gets no minus sign.
    if (value < 0 && hundredths != 0)
        text += QLocale().negativeSign();
    if (whole != 0)
        text += QString::number(whole);
    text += QLocale().decimalPoint();
    if (cents != 0) {
        // Padding to two digits keeps 5 hundredths as "05"; the final zero is cut afterwards, so
        // 50 becomes "5".
        QString digits = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += digits;
    }
    return text;
}
