/*
 * Checks how the figures of a recipe card follow from its product lines: norms for 100 portions,
 * prices, sums, markup and sale price. The tests build lines with Make_Lines, read the four
 * setting texts with Card_Figure_Settings and pass both to Card_Figures with a markup percent and
 * an optional unit coefficient. Qt Test runs a test once for each row of the slot with the same
 * name plus _data, so the columns added there must agree with the QFETCH names and types. Two
 * smaller tests cover the reading of the setting texts and the printing of the markup percent.
 */
#include "pricing/card_figures.h"

#include "support/test_support.h"

#include <QtTest>

namespace {

colBludo Make_Lines(const QList<double>& brutto, const QList<double>& en)
{
    colBludo lines;
    for (qsizetype i = 0; i < brutto.size(); ++i) {
        auto p = lines.Add()->clsProds();
        p->FullName = QStringLiteral("Продукт %1").arg(i + 1);
        p->Brutto = brutto[i];
        p->En = en[i];
        p->NameND = QStringLiteral("Борщ");
        // Only the first line has a real output text, so a card that took it from a later line
        // would show the dash and fail in figures().
        p->out = i == 0 ? QStringLiteral("200/10") : QStringLiteral("—");
    }
    return lines;
}

}

// Qt Test finds tests through the private slots, so a test that is not declared there is never
// run.
class tstCard_Figures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the locale is set before a number is read
    // from text or printed.
    void initTestCase() { Use_Russian_Locale(); }

    void figures_data();
    void figures();
    void undefined_divisors();
    void pieces_stay_pieces_data();
    void pieces_stay_pieces();
    void settings_texts_data();
    void settings_texts();
    void markup_format_data();
    void markup_format();
};

void tstCard_Figures::figures_data()
{
    // A row streams its values in the order of these columns and with exactly these types, which
    // is why a double is written 10.0 and not 10.
    QTest::addColumn<double>("d");
    QTest::addColumn<QString>("dSumm");
    QTest::addColumn<QString>("dKoefPrice");
    QTest::addColumn<QString>("bReCalcPrice");
    QTest::addColumn<QString>("lCodeReCalc");
    QTest::addColumn<double>("unit_koef");   // 0: no unit found
    QTest::addColumn<QList<double>>("norms");
    // Holds the recalculated price where the row expects one, otherwise the plain price.
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<double>("set_100");
    QTest::addColumn<bool>("has_markup");
    QTest::addColumn<double>("markup");
    QTest::addColumn<double>("sale_price");

    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    QTest::newRow("defaults, markup 10") << 10.0 << zero << one << zero << zero << 0.0
                                         << QList<double>{12, 5} << QList<double>{50, 30}
                                         << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("no markup") << 0.0 << zero << one << zero << zero << 0.0
                               << QList<double>{12, 5} << QList<double>{50, 30}
                               << 750.0 << false << 0.0 << 7.5;
    // The scale divides the norm (12 / 1000 = 0.012) and multiplies the price (50 * 1000 = 50000),
    // so their product, and with it the sum, stays the same.
    QTest::newRow("mass scale 1000") << 10.0 << zero << QStringLiteral("1000") << zero << zero << 0.0
                                     << QList<double>{0.012, 0.005} << QList<double>{50000, 30000}
                                     << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("empty mass scale counts as 1") << 10.0 << zero << QString() << zero << zero << 0.0
                                                  << QList<double>{12, 5} << QList<double>{50, 30}
                                                  << 750.0 << true << 75.0 << 8.25;
    // Recalculation divides the price by the unit coefficient: 50 / 0.001 = 50000. The norms and
    // totals keep their values.
    QTest::newRow("recalculated to kilograms") << 10.0 << zero << one << one << QStringLiteral("3") << 0.001
                                               << QList<double>{12, 5} << QList<double>{50000, 30000}
                                               << 750.0 << true << 75.0 << 8.25;
    // With both in force the scale enters the recalculated price twice: 50 * 10 * 10 / 0.001 =
    // 5000000. The norm is divided by it once, 12 / 10 = 1.2.
    QTest::newRow("recalculation with mass scale") << 0.0 << zero << QStringLiteral("10") << one
                                                   << QStringLiteral("3") << 0.001
                                                   << QList<double>{1.2, 0.5} << QList<double>{5000000, 3000000}
                                                   << 750.0 << false << 0.0 << 7.5;
    // Recalculation needs the switch, a unit code and a coefficient that was found. This row and
    // the next two take away one of these at a time, and the price stays at 50.
    QTest::newRow("recalculation off") << 10.0 << zero << one << zero << QStringLiteral("3") << 0.001
                                       << QList<double>{12, 5} << QList<double>{50, 30}
                                       << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("recalculation without a unit code") << 10.0 << zero << one << one << zero << 0.001
                                                       << QList<double>{12, 5} << QList<double>{50, 30}
                                                       << 750.0 << true << 75.0 << 8.25;
    QTest::newRow("recalculation, unit not found") << 10.0 << zero << one << one << QStringLiteral("3") << 0.0
                                                   << QList<double>{12, 5} << QList<double>{50, 30}
                                                   << 750.0 << true << 75.0 << 8.25;
    // The starting value counts per portion, so 5 adds 5 * 100 = 500 to the 750. The markup is
    // taken from the raised total: 10 percent of 1250 is 125, and 1375 / 100 = 13.75.
    QTest::newRow("running total starts at 5") << 10.0 << QStringLiteral("5") << one << zero << zero << 0.0
                                               << QList<double>{12, 5} << QList<double>{50, 30}
                                               << 1250.0 << true << 125.0 << 13.75;
    // A negative percent still counts as a markup and lowers the total: 750 - 150 = 600, or 6.0 a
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

    const colBludo lines = Make_Lines({0.12, 0.05}, {6.0, 1.5});
    const auto settings = Card_Figure_Settings(dSumm, dKoefPrice, bReCalcPrice, lCodeReCalc);
    // A 0 in the table becomes an empty optional here, so no row of this test passes a real
    // coefficient of 0.
    const auto f = Card_Figures(lines, d, settings,
                                unit_koef == 0 ? std::nullopt : std::optional<double>(unit_koef));

    QCOMPARE(f.Dish_Name, QStringLiteral("Борщ"));
    QCOMPARE(f.Out, QStringLiteral("200/10"));
    QCOMPARE(int(f.Lines.size()), 2);
    // The sums are the same in all rows because they come from the cost of the line, 6.0 * 100 and
    // 1.5 * 100, whatever the scale or the unit.
    const QList<double> sums{600, 150};
    for (int i = 0; i < 2; ++i) {
        const auto& line = f.Lines[std::size_t(i)];
        QCOMPARE(line.Number, i + 1);
        QCOMPARE(line.Name, QStringLiteral("Продукт %1").arg(i + 1));
        // Ends the test before the dereferences below could read an empty optional.
        QVERIFY(line.Norm && line.Price);
        QCOMPARE(*line.Norm, norms[i]);
        QCOMPARE(line.ReCalc_Price.value_or(*line.Price), prices[i]);
        QCOMPARE(line.Summ, sums[i]);
    }
    QCOMPARE(f.Set_100, set_100);
    QCOMPARE(f.Has_Markup, has_markup);
    // Without a markup only the flag is checked, and the value of Markup is left open.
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
    // The egg line keeps 14.6 here too, so it escapes recalculation as well as the scale. The gram
    // line gets both: 50 * 1000 * 1000 / 0.001 = 50000000000.
    QTest::newRow("and recalculated to kilograms")
        << QStringLiteral("1") << QList<double>{25, 0.012} << QList<double>{14.6, 50000000000.0};
}

void tstCard_Figures::pieces_stay_pieces()
{
    QFETCH(QString, bReCalcPrice);
    QFETCH(QList<double>, norms);
    QFETCH(QList<double>, prices);
    // The first cost is written as mass times price, so that dividing it by 0.25 gives back 14.6.
    const colBludo lines = Make_Lines({0.25, 0.12}, {0.25 * 14.6, 6.0});
    const auto settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1000"), bReCalcPrice, QStringLiteral("3"));
    // The flags go by line index: the first line is in pieces, the second in mass. A flag on the
    // wrong line would scale the eggs.
    const auto f = Card_Figures(lines, 0, settings, 0.001, {true, false});
    for (int i = 0; i < 2; ++i) {
        const auto& line = f.Lines[std::size_t(i)];
        QVERIFY2(qFuzzyCompare(*line.Norm, norms[i]), qPrintable(QString::number(*line.Norm)));
        QVERIFY2(qFuzzyCompare(line.ReCalc_Price.value_or(*line.Price), prices[i]),
                 qPrintable(QString::number(line.ReCalc_Price.value_or(*line.Price))));
    }
    // 0.25 * 14.6 * 100 = 365 and 6.0 * 100 = 600. The markup is 0, so the sale price is 965 / 100
    // = 9.65.
    QCOMPARE(f.Lines[0].Summ, 365.0);
    QCOMPARE(f.Lines[1].Summ, 600.0);
    QCOMPARE(f.Set_100, 965.0);
    QCOMPARE(f.Sale_Price, 9.65);
}

void tstCard_Figures::undefined_divisors()
{
    // A line with mass 0 has no price per unit, because the price is the cost divided by the mass.
    const colBludo lines = Make_Lines({0.0, 0.05}, {0.0, 1.5});
    auto settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                                         QStringLiteral("3"));
    // Without the flags argument both lines are treated as mass, so the second is recalculated:
    // 1.5 / 0.05 / 0.001 = 30000. The missing price of the first line does not disturb the total.
    auto f = Card_Figures(lines, 0, settings, 0.001);
    QVERIFY(!f.Lines[0].Price);
    QVERIFY(!f.Lines[0].ReCalc_Price);
    QCOMPARE(*f.Lines[0].Norm, 0.0);
    QCOMPARE(*f.Lines[1].ReCalc_Price, 30000.0);
    QCOMPARE(f.Sale_Price, 1.5);

    // A scale of 0 is a divisor for the norm, which is then left empty, but a factor for the
    // price, which becomes 30 * 0 = 0. The sum uses neither and stays at 150. Unlike an empty
    // text, the text 0 is not replaced by 1.
    settings = Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0"));
    f = Card_Figures(lines, 0, settings, std::nullopt);
    QVERIFY(!f.Lines[0].Norm && !f.Lines[1].Norm);
    QVERIFY(!f.Lines[0].Price);
    QCOMPARE(*f.Lines[1].Price, 0.0);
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

    QTest::newRow("defaults") << "0" << "1" << "0" << "0" << 0.0 << 1.0 << false;
    // The comma and the point are both read as the decimal separator, here and in the next row.
    QTest::newRow("comma decimal") << "5" << "0,5" << "1" << "2" << 5.0 << 0.5 << true;
    QTest::newRow("point decimal") << "7" << "0.25" << "True" << "4" << 7.0 << 0.25 << true;
    // An empty switch counts as on, as does the text True above; among these rows only 0 turns it
    // off.
    QTest::newRow("empty scale, empty switch") << "0" << "" << "" << "4" << 0.0 << 1.0 << true;
    // An unreadable start falls back to 0 and an unreadable scale to 1, the values that change
    // nothing in the figures.
    QTest::newRow("unreadable texts") << "x" << "abc" << "0" << "4" << 0.0 << 1.0 << false;
    // 2,5 lies halfway and goes to the even 2, not to 3. Recalculation is off in spite of the
    // switch, because the unit code is 0.
    QTest::newRow("whole number rounds to even") << "2,5" << "1" << "1" << "0" << 2.0 << 1.0 << false;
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

    const auto s = Card_Figure_Settings(dSumm, dKoefPrice, bReCalcPrice, lCodeReCalc);
    QCOMPARE(s.dSumm, sum_start);
    QCOMPARE(s.dKoefPrice, scale);
    QCOMPARE(s.ReCalc_Wanted(), recalc);
}

// The text has at most two decimals and no padding zeros. The separator is printed even with
// nothing after it, and a zero before it is left out.
void tstCard_Figures::markup_format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("one decimal") << 12.5 << "12,5";
    QTest::newRow("no leading zero") << 0.25 << ",25";
    QTest::newRow("whole keeps separator") << 10.0 << "10,";
    // 7.125 is exact in binary, so this row really tests a half, which is rounded up.
    QTest::newRow("two decimals at most") << 7.125 << "7,13";
    QTest::newRow("trailing zero dropped") << 3.10 << "3,1";
    QTest::newRow("rounds up to whole") << 9.999 << "10,";
    QTest::newRow("no grouping") << 1234.5 << "1234,5";
    QTest::newRow("negative") << -5.5 << "-5,5";
    // 0.001 rounds to 0, and with both zeros left out only the separator remains.
    QTest::newRow("rounds to nothing") << 0.001 << ",";
}

void tstCard_Figures::markup_format()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Format_Markup_Percent(value), text);
}

// Starts the tests with a QCoreApplication and no window system. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tstCard_Figures)
#include "test_card_figures.moc"
