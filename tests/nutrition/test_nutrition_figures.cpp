// The figures of nutrition worked out by hand: a dish of three products with known nutrients
// and losses at its own output and rescaled, a product without nutrients, the given energy
// reduced with its nutrients, totals and the share of a norm.

#include "nutrition/nutrition_figures.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(clsNutrition)
Q_DECLARE_METATYPE(std::vector<clsNutrition_Line>)
Q_DECLARE_METATYPE(clsLosses)

namespace {

// Beef P 20 F 10 C 0, potatoes P 2 F 0 C 20, no energy given (worked out); butter F 80 with
// its energy given, 720 kcal.
const clsNutrients Beef{20, 10, 0, std::nullopt};
const clsNutrients Potato{2, 0, 20, std::nullopt};
const clsNutrients Butter{0, 80, 0, 720};
const clsLosses Losses{10, 20, 0};

std::vector<clsNutrition_Line> Stew(double scale, bool salt)
{
    std::vector<clsNutrition_Line> lines{{"Говядина", 50 * scale, Beef},
                                         {"Картофель", 100 * scale, Potato},
                                         {"Масло", 10 * scale, Butter}};
    if (salt)
        lines.push_back({"Соль", 2 * scale, std::nullopt});
    return lines;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

}

class tstNutrition_Figures : public QObject
{
    Q_OBJECT

private slots:
    void Dish_data()
    {
        QTest::addColumn<std::vector<clsNutrition_Line>>("lines");
        QTest::addColumn<clsLosses>("losses");
        QTest::addColumn<clsNutrition>("expected");
        // Beef 50 g: P 10 × 0,9 = 9, F 5 × 0,8 = 4, 4·9 + 9·4 = 72 kcal; potatoes 100 g: P 2 × 0,9 =
        // 1,8, C 20, 7,2 + 80 = 87,2 kcal; butter 10 g: F 8 × 0,8 = 6,4, 72 kcal × 57,6 / 72 = 57,6.
        QTest::newRow("three products, own output")
            << Stew(1, false) << Losses << clsNutrition{10.8, 10.4, 20, 216.8, {}};
        // One and a half portions of everything.
        QTest::newRow("rescaled to 1,5") << Stew(1.5, false) << Losses << clsNutrition{16.2, 15.6, 30, 325.2, {}};
        QTest::newRow("no losses") << Stew(1, false) << clsLosses{}
                                   << clsNutrition{12, 13, 20, 4 * 12 + 9 * 13 + 4 * 20, {}};
        // Salt has no nutrients: named, and the others counted as they are.
        QTest::newRow("a product without nutrients")
            << Stew(1, true) << Losses << clsNutrition{10.8, 10.4, 20, 216.8, {"Соль"}};
        // A given energy that is not the worked-out one is reduced by the share the losses take
        // of the worked-out one: 50 kcal × (4 · 9) / (4 · 10) = 45.
        QTest::newRow("given energy, proteins lost")
            << std::vector<clsNutrition_Line>{{"Белок", 100, clsNutrients{10, 0, 0, 50}}} << clsLosses{10, 0, 0}
            << clsNutrition{9, 0, 0, 45, {}};
        // Nothing to share the losses by: the given energy stays.
        QTest::newRow("energy without nutrients")
            << std::vector<clsNutrition_Line>{{"Пряность", 10, clsNutrients{0, 0, 0, 300}}} << Losses
            << clsNutrition{0, 0, 0, 30, {}};
        QTest::newRow("the same product twice, named once")
            << std::vector<clsNutrition_Line>{{"Мята", 5, std::nullopt}, {"Мята", 3, std::nullopt}} << clsLosses{}
            << clsNutrition{0, 0, 0, 0, {"Мята"}};
    }
    void Dish()
    {
        QFETCH(std::vector<clsNutrition_Line>, lines);
        QFETCH(clsLosses, losses);
        QFETCH(clsNutrition, expected);
        const clsNutrition n = Dish_Nutrition(lines, losses);
        QVERIFY2(Near(n.P, expected.P) && Near(n.F, expected.F) && Near(n.C, expected.C) && Near(n.Kcal, expected.Kcal),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(n.P).arg(n.F).arg(n.C).arg(n.Kcal)));
        QCOMPARE(n.Missing, expected.Missing);
        QCOMPARE(n.Complete(), expected.Missing.isEmpty());
    }

    void Energy()
    {
        QCOMPARE(Beef.Worked_Out_Kcal(), 170.0);
        QCOMPARE(Beef.Energy(), 170.0);
        QCOMPARE(Butter.Energy(), 720.0);
        QCOMPARE((clsNutrients{1, 1, 1, 0}.Energy()), 0.0);
    }

    // A meal and a day: the sums, the missing names of all dishes each once.
    void Totals()
    {
        clsNutrition meal = Dish_Nutrition(Stew(1, true), Losses);
        meal += clsNutrition{1.2, 0.6, 15, 70, {"Мята", "Соль"}};
        QVERIFY(Near(meal.P, 12) && Near(meal.F, 11) && Near(meal.C, 35) && Near(meal.Kcal, 286.8));
        QCOMPARE(meal.Missing, (QStringList{"Соль", "Мята"}));
        QCOMPARE(Nutrition_Text(meal),
                 QStringLiteral("287 ккал, Б 12,0, Ж 11,0, У 35,0; Нет данных о пищевой ценности: Соль, Мята"));
        QCOMPARE(Nutrition_Text(clsNutrition{10.84, 10.46, 1234.56, 5000.4, {}}),
                 QStringLiteral("5\u00a0000 ккал, Б 10,8, Ж 10,5, У 1234,6"));
        QCOMPARE(No_Nutrition_Text({}), QString());
    }

    void Norm_data()
    {
        QTest::addColumn<clsNutrition>("meal");
        QTest::addColumn<bool>("within");
        QTest::addColumn<QString>("text");
        // The lunch norm of the check: 600 kcal, P 20, F 20, C 80.
        QTest::newRow("on the norm") << clsNutrition{20, 20, 80, 600, {}} << true << "100 % нормы по энергии";
        QTest::newRow("at the edges") << clsNutrition{18, 22, 72, 660, {}} << true << "110 % нормы по энергии";
        QTest::newRow("too little") << clsNutrition{15, 20, 80, 480, {}} << false
                                    << "80 % нормы по энергии — вне нормы: энергия 80 %, белки 75 %";
        QTest::newRow("too rich") << clsNutrition{20, 30, 80, 690, {}} << false
                                  << "115 % нормы по энергии — вне нормы: энергия 115 %, жиры 150 %";
    }
    void Norm()
    {
        QFETCH(clsNutrition, meal);
        QFETCH(bool, within);
        QFETCH(QString, text);
        const clsNorm lunch{600, 20, 20, 80};
        QCOMPARE(Within_Norm(meal, lunch), within);
        QCOMPARE(Norm_Text(meal, lunch), text);
        QCOMPARE(Norm_Text(meal, clsNorm{}), QString());
        QVERIFY(!Share_Of_Norm(1, 0));
        QCOMPARE(*Share_Of_Norm(150, 600), 25.0);
    }
};

QTEST_GUILESS_MAIN(tstNutrition_Figures)
#include "test_nutrition_figures.moc"
