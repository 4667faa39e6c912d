/*
 * Checks the arithmetic of a dish's cost card: how the norms and prices for 100 portions, the
 * total, the markup and the sale price follow from one portion's amounts and costs and from four
 * settings texts. In these tests Make_Lines builds the dish, Card_Figure_Settings reads the texts,
 * and Card_Figures joins the two with optional units. Throughout, a line's sum is 100 times its
 * portion cost, while scale and units only shift value between norm and price. Other tests cover
 * the limits of the scale, the message for a refused one, and the text form of a markup.
 */
#include "pricing/card_figures.h"
#include "settings/settings_store.h"

#include "support/test_support.h"

#include <QtTest>

namespace {

// Builds a dish with one line per element of brutto; en is read at the same indexes, so it must be
// at least as long. Both hold figures for one portion: the amount and its cost.
colBludo Make_Lines(const QList<double>& brutto, const QList<double>& en)
{
    colBludo lines;
    for (qsizetype i = 0; i < brutto.size(); ++i) {
        auto p = lines.Add()->clsProds();
        p->FullName = QStringLiteral("Продукт %1").arg(i + 1);
        p->Brutto = brutto[i];
        p->En = en[i];
        p->NameND = QStringLiteral("Борщ");
        // Only the first line carries a real output, so a test that expects "200/10" also shows
        // that the dash of a later line does not replace it.
        p->out = i == 0 ? QStringLiteral("200/10") : QStringLiteral("—");
    }
    return lines;
}

}

// Qt Test pairs a test with its table by name: figures_data fills the rows for figures. Renaming
// one of a pair without the other leaves the test without its data, and QFETCH needs the column
// names and types exactly as addColumn declares them.
class tstCard_Figures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so all of them work under the Russian locale.
    void initTestCase() { Use_Russian_Locale(); }

    void figures_data();
    void figures();
    void undefined_divisors();
    void pieces_stay_pieces_data();
    void pieces_stay_pieces();
    void settings_texts_data();
    void settings_texts();
    void refused_scale_told_once();
    void own_units_data();
    void own_units();
    void markup_format_data();
    void markup_format();
};

void tstCard_Figures::figures_data()
{
    QTest::addColumn<double>("d");
    QTest::addColumn<QString>("dSumm");
    QTest::addColumn<QString>("dKoefPrice");
    QTest::addColumn<QString>("bReCalcPrice");
    QTest::addColumn<QString>("lCodeReCalc");
    QTest::addColumn<double>("unit_koef");   // of the recalculation; 0: no unit found
    QTest::addColumn<QList<double>>("norms");
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<double>("set_100");
    QTest::addColumn<bool>("has_markup");
    QTest::addColumn<double>("markup");
    QTest::addColumn<double>("sale_price");

    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    // The base case, which the other rows vary: 0.12 and 0.05 a portion make norms of 12 and 5,
    // costs of 6 and 1.5 make sums of 600 and 150, so the prices are 600 / 12 = 50 and 150 / 5 =
    // 30. The total is 750, 10 % of it is 75, and one portion sells at 825 / 100 = 8.25.
    QTest::newRow("defaults, markup 10") << 10.0 << zero << one << zero << zero << 0.0
                                         << QList<double>{12, 5} << QList<double>{50, 30}
                                         << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("no markup") << 0.0 << zero << one << zero << zero << 0.0
                               << QList<double>{12, 5} << QList<double>{50, 30}
                               << 750.0 << false << 0.0 << 7.5;
    // The scale divides the norm and multiplies the price: 12 / 1000 = 0.012 and 50 × 1000 =
    // 50000, with the sum still 600.
    QTest::newRow("mass scale 1000") << 10.0 << zero << QStringLiteral("1000") << zero << zero << 0.0
                                     << QList<double>{0.012, 0.005} << QList<double>{50000, 30000}
                                     << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("empty mass scale counts as 1") << 10.0 << zero << QString() << zero << zero << 0.0
                                                  << QList<double>{12, 5} << QList<double>{50, 30}
                                                  << 750.0 << true << 75.0 << 8.25;
    // The norm goes into the unit with the price: 0,012 kg at 50 000 a kilogram is 600.
    QTest::newRow("recalculated to kilograms") << 10.0 << zero << one << one << QStringLiteral("3") << 0.001
                                               << QList<double>{0.012, 0.005} << QList<double>{50000, 30000}
                                               << 750.0 << true << 75.0 << 8.25;
    // With recalculation the scale enters twice: 12 × 0.001 / 10 / 10 = 0.00012, and the price is
    // 600 / 0.00012 = 5000000.
    QTest::newRow("recalculation with mass scale") << 0.0 << zero << QStringLiteral("10") << one
                                                   << QStringLiteral("3") << 0.001
                                                   << QList<double>{0.00012, 0.00005} << QList<double>{5000000, 3000000}
                                                   << 750.0 << false << 0.0 << 7.5;
    // This row and the next two each take away one condition of recalculation: the switch, the
    // unit code, the unit itself. Lacking any of them, the figures are those of the base case.
    QTest::newRow("recalculation off") << 10.0 << zero << one << zero << QStringLiteral("3") << 0.001
                                       << QList<double>{12, 5} << QList<double>{50, 30}
                                       << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("recalculation without a unit code") << 10.0 << zero << one << one << zero << 0.001
                                                       << QList<double>{12, 5} << QList<double>{50, 30}
                                                       << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("recalculation, unit not found") << 10.0 << zero << one << one << QStringLiteral("3") << 0.0
                                                   << QList<double>{12, 5} << QList<double>{50, 30}
                                                   << 750.0 << true << 75.0 << 8.25;
    // The starting total is per portion, so 5 adds 500 to the 750 of the lines. The markup is
    // taken on the whole: 10 % of 1250 is 125, and the sale price is 1375 / 100 = 13.75.
    QTest::newRow("running total starts at 5") << 10.0 << QStringLiteral("5") << one << zero << zero << 0.0
                                               << QList<double>{12, 5} << QList<double>{50, 30}
                                               << 1250.0 << true << 125.0 << 13.75;
    // A negative markup lowers the price and still counts as a markup: 750 - 150 = 600, or 6 a
    // portion.
    QTest::newRow("negative markup") << -20.0 << zero << one << zero << zero << 0.0
                                     << QList<double>{12, 5} << QList<double>{50, 30}
                                     << 750.0 << true << -150.0 << 6.0;
}

void tstCard_Figures::figures()
{
    QFETCH(double, d);
    QFETCH(QString, dSumm);
    QFETCH(QString, dKoefPrice);
    QFETCH(QString, bReCalcPrice);
    QFETCH(QString, lCodeReCalc);
    QFETCH(double, unit_koef);
    QFETCH(QList<double>, norms);
    QFETCH(QList<double>, prices);
    QFETCH(double, set_100);
    QFETCH(bool, has_markup);
    QFETCH(double, markup);
    QFETCH(double, sale_price);

    // The dish is the same for every row, so the sums expected below stay at 600 and 150 whatever
    // the settings do to norms and prices.
    const colBludo lines = Make_Lines({0.12, 0.05}, {6.0, 1.5});
    const auto settings = Card_Figure_Settings(dSumm, dKoefPrice, bReCalcPrice, lCodeReCalc);
    // A coefficient of 0 in the table stands for a unit that was not found and is passed as no
    // unit at all.
    const auto f = Card_Figures(lines, d, settings,
                                unit_koef == 0 ? std::nullopt : std::optional<clsPrice_Unit>({unit_koef, QStringLiteral("кг")}));

    QCOMPARE(f.Dish_Name, QStringLiteral("Борщ"));
    QCOMPARE(f.Out, QStringLiteral("200/10"));
    QCOMPARE(int(f.Lines.size()), 2);
    const QList<double> sums{600, 150};
    for (int i = 0; i < 2; ++i) {
        const auto& line = f.Lines[std::size_t(i)];
        QCOMPARE(line.Number, i + 1);
        QCOMPARE(line.Name, QStringLiteral("Продукт %1").arg(i + 1));
        QVERIFY(line.Norm && line.Price);
        QCOMPARE(*line.Norm, norms[i]);
        QCOMPARE(*line.Price, prices[i]);
        QCOMPARE(line.Summ, sums[i]);
        // The printed norm and price must multiply back to the printed sum. QCOMPARE compares
        // doubles with a relative tolerance, so rounding in the division does not fail this.
        QCOMPARE(*line.Price * *line.Norm, line.Summ);
    }
    QCOMPARE(f.Set_100, set_100);
    QCOMPARE(f.Has_Markup, has_markup);
    // Without a markup the amount is left unchecked; Has_Markup alone tells whether it has a
    // meaning.
    if (has_markup)
        QCOMPARE(f.Markup, markup);
    QCOMPARE(f.Sale_Price, sale_price);
}

// With the mass scale of grams and kilograms, 25 eggs for 100 portions at 14,60 a piece are
// printed as 25 at 14,60, not as 0,025 at 14 600; a line in grams beside them is scaled, and the
// sums and totals are those of the lines' costs either way.
void tstCard_Figures::pieces_stay_pieces_data()
{
    QTest::addColumn<QString>("bReCalcPrice");
    QTest::addColumn<QList<double>>("norms");
    QTest::addColumn<QList<double>>("prices");
    QTest::newRow("mass scale 1000") << QStringLiteral("0") << QList<double>{25, 0.012} << QList<double>{14.6, 50000};
    // The grams line becomes 12 × 0.001 / 1000 / 1000 = 0.000000012 at 600 / 0.000000012 =
    // 50000000000, while the eggs beside it keep 25 at 14.6.
    QTest::newRow("and recalculated to kilograms")
        << QStringLiteral("1") << QList<double>{25, 0.000000012} << QList<double>{14.6, 50000000000.0};
}

void tstCard_Figures::pieces_stay_pieces()
{
    QFETCH(QString, bReCalcPrice);
    QFETCH(QList<double>, norms);
    QFETCH(QList<double>, prices);
    // Eggs cost 0.25 × 14.6 = 3.65 a portion, so 365 for 100; the second line costs 6, so 600.
    // Together they make 965, or 9.65 a portion.
    const colBludo lines = Make_Lines({0.25, 0.12}, {0.25 * 14.6, 6.0});
    const auto settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1000"), bReCalcPrice, QStringLiteral("3"));
    // Units are matched to lines by position. The eggs have a unit of their own, and the second
    // line has none, which leaves it to the mass scale and the recalculation.
    const auto f = Card_Figures(lines, 0, settings, clsPrice_Unit{0.001, QStringLiteral("кг")},
                                {clsPrice_Unit{1, QStringLiteral("шт")}, std::nullopt});
    for (int i = 0; i < 2; ++i) {
        const auto& line = f.Lines[std::size_t(i)];
        // qFuzzyCompare is relative, which matters here: a fixed tolerance would accept nearly
        // anything beside a norm of 0.000000012.
        QVERIFY2(qFuzzyCompare(*line.Norm, norms[i]), qPrintable(QString::number(*line.Norm)));
        QVERIFY2(qFuzzyCompare(*line.Price, prices[i]), qPrintable(QString::number(*line.Price)));
        QVERIFY(qFuzzyCompare(*line.Price * *line.Norm, line.Summ));
    }
    QCOMPARE(f.Lines[0].Unit, QStringLiteral("шт"));
    // A line without its own unit gets a name only from the recalculation; otherwise the name
    // stays empty.
    QCOMPARE(f.Lines[1].Unit, bReCalcPrice == u"1" ? QStringLiteral("кг") : QString());
    QCOMPARE(f.Lines[0].Summ, 365.0);
    QCOMPARE(f.Lines[1].Summ, 600.0);
    QCOMPARE(f.Set_100, 965.0);
    QCOMPARE(f.Sale_Price, 9.65);
}

// Where the norm comes out as 0 the price is left unset instead of being divided out, while the
// norm and the sum are still given.
void tstCard_Figures::undefined_divisors()
{
    const colBludo lines = Make_Lines({0.0, 0.05}, {0.0, 1.5});
    auto settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                                         QStringLiteral("3"));
    auto f = Card_Figures(lines, 0, settings, clsPrice_Unit{0.001, QStringLiteral("кг")});
    QVERIFY(!f.Lines[0].Price);
    QCOMPARE(*f.Lines[0].Norm, 0.0);
    // The neighbouring line is not affected: 0.05 × 100 × 0.001 = 0.005 kg, and 150 / 0.005 =
    // 30000.
    QCOMPARE(*f.Lines[1].Price, 30000.0);
    QCOMPARE(f.Sale_Price, 1.5);

    // A unit of coefficient 0 on the price row cannot price a unit either.
    settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
    f = Card_Figures(lines, 0, settings, std::nullopt, {std::nullopt, clsPrice_Unit{0, QStringLiteral("?")}});
    QCOMPARE(*f.Lines[1].Norm, 0.0);
    QVERIFY(!f.Lines[1].Price);
    // The sum comes from the portion's cost and not from norm times price, so it survives a unit
    // that makes the norm 0: 1.5 × 100 = 150.
    QCOMPARE(f.Lines[1].Summ, 150.0);
}

void tstCard_Figures::settings_texts_data()
{
    QTest::addColumn<QString>("dSumm");
    QTest::addColumn<QString>("dKoefPrice");
    QTest::addColumn<QString>("bReCalcPrice");
    QTest::addColumn<QString>("lCodeReCalc");
    QTest::addColumn<double>("sum_start");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("recalc");
    // This concerns dKoefPrice alone; the test compares the text kept in Refused_KoefPrice with
    // that setting.
    QTest::addColumn<bool>("refused");

    QTest::newRow("defaults") << "0" << "1" << "0" << "0" << 0.0 << 1.0 << false << false;
    QTest::newRow("comma decimal") << "5" << "0,5" << "1" << "2" << 5.0 << 0.5 << true << false;
    QTest::newRow("point decimal") << "7" << "0.25" << "True" << "4" << 7.0 << 0.25 << true << false;
    // An empty text is not a refusal: the scale becomes 1, and an empty switch counts as on, so
    // the code 4 is enough to want recalculation.
    QTest::newRow("empty scale, empty switch") << "0" << "" << "" << "4" << 0.0 << 1.0 << true << false;
    // An unreadable dSumm falls back to 0, and an unreadable scale falls back to 1 and is kept as
    // refused.
    QTest::newRow("unreadable texts") << "x" << "abc" << "0" << "4" << 0.0 << 1.0 << false << true;
    // The starting total is a whole number, with halves going to the even neighbour: 2,5 gives 2,
    // not 3. The switch is on here, but code 0 still means no recalculation.
    QTest::newRow("whole number rounds to even") << "2,5" << "1" << "1" << "0" << 2.0 << 1.0 << false << false;
    QTest::newRow("scale 0") << "0" << "0" << "0" << "0" << 0.0 << 1.0 << false << true;
    QTest::newRow("negative scale") << "0" << "-1" << "0" << "0" << 0.0 << 1.0 << false << true;
    QTest::newRow("below the least") << "0" << "0,0000009" << "0" << "0" << 0.0 << 1.0 << false << true;
    // Both ends of the range, 0,000001 and 1000000, are accepted; the rows around them step just
    // outside and fall back to 1.
    QTest::newRow("the least") << "0" << "0,000001" << "0" << "0" << 0.0 << 0.000001 << false << false;
    QTest::newRow("the most") << "0" << "1000000" << "0" << "0" << 0.0 << 1000000.0 << false << false;
    QTest::newRow("above the most") << "0" << "1000001" << "0" << "0" << 0.0 << 1.0 << false << true;
    // This value is above 0, so a check for a positive number alone would let it through; the
    // lower limit is what stops it.
    QTest::newRow("a denormal") << "0" << "1e-320" << "0" << "0" << 0.0 << 1.0 << false << true;
}

void tstCard_Figures::settings_texts()
{
    QFETCH(QString, dSumm);
    QFETCH(QString, dKoefPrice);
    QFETCH(QString, bReCalcPrice);
    QFETCH(QString, lCodeReCalc);
    QFETCH(double, sum_start);
    QFETCH(double, scale);
    QFETCH(bool, recalc);
    QFETCH(bool, refused);

    const auto s = Card_Figure_Settings(dSumm, dKoefPrice, bReCalcPrice, lCodeReCalc);
    QCOMPARE(s.dSumm, sum_start);
    QCOMPARE(s.dKoefPrice, scale);
    QCOMPARE(s.ReCalc_Wanted(), recalc);
    QCOMPARE(s.Refused_KoefPrice, refused ? dKoefPrice : QString());
}

// A refused scale is told where it is read, naming the setting, once for a command of many cards.
void tstCard_Figures::refused_scale_told_once()
{
    // Temporary settings are set up before the first Reg_Save and last for the whole test, and the
    // message catcher after them collects whatever the reads report.
    const clsTemp_Settings settings;
    clsTest_Messages messages;
    Reg_Save(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("0"));
    // Three reads of the same refused text must give a single message, as when one command prints
    // several cards.
    for (int card = 0; card < 3; ++card)
        QCOMPARE(Read_Card_Figure_Settings().dKoefPrice, 1.0);
    // A different refused text is told anew although the scale falls back to the same 1, so the
    // message follows the text and not the result.
    Reg_Save(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("-1"));
    QCOMPARE(Read_Card_Figure_Settings().dKoefPrice, 1.0);
    Reg_Save(Sections::Calc, QStringLiteral("dKoefPrice"), QStringLiteral("1000"));
    QCOMPARE(Read_Card_Figure_Settings().dKoefPrice, 1000.0);
    // The first message is spelled out to fix its wording; the second is built by
    // KoefPrice_Refusal, which ties that function to the message shown. The accepted 1000 adds
    // nothing to the list.
    QCOMPARE(messages.Texts(),
             QStringList({QStringLiteral("Параметр \"dKoefPrice\" раздела \"Calc\" настроек (масштаб нормы и цены) равен "
                                         "«0»: нужно число от 0,000001 до 1 000 000. Калькуляция составлена с масштабом 1."),
                          KoefPrice_Refusal(QStringLiteral("-1"))}));
    QCOMPARE(messages.Boxes.first().Icon, Msg_Icon::Exclamation);
}

// Each line in the unit its product is priced in, worked out by hand: potatoes at 36,75 a
// kilogram (35 and the supplier's 5 %), 120 g a portion: 12 kg for 100 portions, 441,00; milk at
// 90 a litre, 200 ml: 20 l, 1 800,00; eggs at 14,60 a piece, a quarter of one: 25 pieces, 365,00.
void tstCard_Figures::own_units_data()
{
    // These numbers index the products array in own_units, so reordering that array changes the
    // meaning of the rows.
    QTest::addColumn<QList<int>>("lines");          // 0 potatoes, 1 milk, 2 eggs
    QTest::addColumn<QString>("recalc_to");         // "" none, or the unit's name (кг 0,001, г 1)
    QTest::addColumn<QList<double>>("norms");
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<double>("set_100");

    QTest::newRow("grams priced per kilogram") << QList<int>{0} << QString() << QList<double>{12}
                                               << QList<double>{36.75} << QStringList{"кг"} << 441.0;
    QTest::newRow("millilitres priced per litre") << QList<int>{1} << QString() << QList<double>{20}
                                                  << QList<double>{90} << QStringList{"л"} << 1800.0;
    QTest::newRow("pieces priced per piece") << QList<int>{2} << QString() << QList<double>{25}
                                             << QList<double>{14.6} << QStringList{"шт"} << 365.0;
    QTest::newRow("a dish of all three") << QList<int>{0, 1, 2} << QString() << QList<double>{12, 20, 25}
                                         << QList<double>{36.75, 90, 14.6} << QStringList{"кг", "л", "шт"} << 2606.0;
    // The target unit replaces the litre as well as the kilogram: 200 × 100 × 0.001 = 20, now
    // labelled кг. The pieces keep their own unit.
    QTest::newRow("recalculated to kilograms") << QList<int>{0, 1, 2} << QStringLiteral("кг")
                                               << QList<double>{12, 20, 25} << QList<double>{36.75, 90, 14.6}
                                               << QStringList{"кг", "кг", "шт"} << 2606.0;
    // With a coefficient of 1 the norms stay in the recipe's measure: 120 × 100 = 12000 at 441 /
    // 12000 = 0.03675.
    QTest::newRow("recalculated to grams") << QList<int>{0, 1, 2} << QStringLiteral("г")
                                           << QList<double>{12000, 20000, 25} << QList<double>{0.03675, 0.09, 14.6}
                                           << QStringList{"г", "г", "шт"} << 2606.0;
}

void tstCard_Figures::own_units()
{
    QFETCH(QList<int>, lines);
    QFETCH(QString, recalc_to);
    QFETCH(QList<double>, norms);
    QFETCH(QList<double>, prices);
    QFETCH(QStringList, units);
    QFETCH(double, set_100);

    struct clsProduct
    {
        // The amount is in the recipe's measure (grams, millilitres or pieces) and En is the cost
        // of that amount, for potatoes 120 × 0.03675 = 4.41. The unit's coefficient turns the
        // measure into the priced unit, so 0.001 makes kilograms of grams.
        double Brutto, En;
        clsPrice_Unit Unit;
    };
    const clsProduct products[] = {{120, 120 * 0.03675, {0.001, QStringLiteral("кг")}},
                                   {200, 200 * 0.09, {0.001, QStringLiteral("л")}},
                                   {0.25, 0.25 * 14.6, {1, QStringLiteral("шт")}}};
    QList<double> brutto, en;
    // Filled in the same loop as the amounts and costs, because Card_Figures takes the unit of a
    // line from the same position.
    std::vector<std::optional<clsPrice_Unit>> line_units;
    for (int p : lines) {
        brutto << products[p].Brutto;
        en << products[p].En;
        line_units.push_back(products[p].Unit);
    }
    const colBludo dish = Make_Lines(brutto, en);
    std::optional<clsPrice_Unit> recalc_unit;
    if (!recalc_to.isEmpty())
        recalc_unit = clsPrice_Unit{recalc_to == u"кг" ? 0.001 : 1.0, recalc_to};
    // Code 3 is given in every row, so rows without a target differ by the switch and by the
    // absent unit.
    const auto settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1"),
                                               recalc_to.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"),
                                               QStringLiteral("3"));
    const auto f = Card_Figures(dish, 0, settings, recalc_unit, line_units);
    QCOMPARE(int(f.Lines.size()), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const auto& line = f.Lines[std::size_t(i)];
        QVERIFY2(qFuzzyCompare(*line.Norm, norms[i]), qPrintable(QString::number(*line.Norm, 'g', 17)));
        QVERIFY2(qFuzzyCompare(*line.Price, prices[i]), qPrintable(QString::number(*line.Price, 'g', 17)));
        QCOMPARE(line.Unit, units[i]);
        QVERIFY(qFuzzyCompare(*line.Price * *line.Norm, line.Summ));
    }
    QVERIFY(qFuzzyCompare(f.Set_100, set_100));
    // The markup passed is 0, so the sale price is just a hundredth of the total.
    QVERIFY(qFuzzyCompare(f.Sale_Price, set_100 / 100));
}

// The expected texts share one form: a comma that stays even with nothing after it, at most two
// decimals, no trailing zeros and no zero before the comma.
void tstCard_Figures::markup_format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("one decimal") << 12.5 << "12,5";
    QTest::newRow("no leading zero") << 0.25 << ",25";
    QTest::newRow("whole keeps separator") << 10.0 << "10,";
    // 7.125 is exact in binary, so this is a true half, and it has to go up to 7,13; rounding
    // halves to even would give 7,12.
    QTest::newRow("two decimals at most") << 7.125 << "7,13";
    QTest::newRow("trailing zero dropped") << 3.10 << "3,1";
    // Rounding comes before the zeros are dropped: 9.999 becomes 10.00 and then "10,".
    QTest::newRow("rounds up to whole") << 9.999 << "10,";
    QTest::newRow("no grouping") << 1234.5 << "1234,5";
    QTest::newRow("negative") << -5.5 << "-5,5";
    // When both the whole part and the decimals vanish, the comma alone remains.
    QTest::newRow("rounds to nothing") << 0.001 << ",";
}

void tstCard_Figures::markup_format()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Format_Markup_Percent(value), text);
}

QTEST_GUILESS_MAIN(tstCard_Figures)
#include "test_card_figures.moc"
