// The requirement's figures worked out by hand: masses in grams issued in kilograms and litres,
// a product counted in pieces, a product without a price, two variants apart and together.

#include "requirement/requirement_figures.h"

#include <QtTest>

namespace {

// Potatoes at 35 a kilogram (0,035 a gram), eggs at 9,50 a piece, milk at 72,40 a litre, salt
// without a price and without a unit.
const std::map<long long, clsIssue_Unit> Units = {
    {1, {QStringLiteral("кг"), 0.001}}, {2, {QStringLiteral("шт"), 1}}, {3, {QStringLiteral("л"), 0.001}}};

// Borsch in the main variant, 120 portions: potatoes 150 g (5,25), an egg (9,50), salt 5 g;
// mash in the diet variant, 80 portions: potatoes 200 g (7,00), milk 50 ml (3,62); a dish of
// no portions that would add carrots.
std::vector<clsRequirement_Line> Day()
{
    const QString main = QStringLiteral("Основное меню");
    const QString diet = QStringLiteral("Диетическое меню");
    return {
        {main, 1, QStringLiteral("Картофель"), 150, 5.25, false, 120},
        {main, 2, QStringLiteral("Яйцо"), 1, 9.5, false, 120},
        {main, 4, QStringLiteral("Соль"), 5, 0, true, 120},
        {diet, 1, QStringLiteral("Картофель"), 200, 7.0, false, 80},
        {diet, 3, QStringLiteral("Молоко"), 50, 3.62, false, 80},
        {diet, 5, QStringLiteral("Морковь"), 40, 1.2, false, 0},
    };
}

QString Text(const clsRequirement_Row& r)
{
    const auto money = [](const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QStringLiteral("-"); };
    if (r.Group)
        return QStringLiteral("[%1]").arg(r.Name);
    if (r.Total)
        return QStringLiteral("%1 = %2").arg(r.Name, money(r.Sum));
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r.Name, QString::number(r.Quantity, 'f', 3), r.Unit.isEmpty() ? QStringLiteral("?") : r.Unit, money(r.Price),
             money(r.Sum));
}

QStringList Texts(const clsRequirement& requirement)
{
    QStringList texts;
    for (const clsRequirement_Row& r : requirement.Rows)
        texts << Text(r);
    return texts;
}

}

class tstRequirement_Figures : public QObject
{
    Q_OBJECT

private slots:
    void Summed_Per_Product()
    {
        const clsRequirement r = Requirement_Figures(Day(), Units, false);
        // Potatoes 120 × 150 + 80 × 200 = 34 000 g, 630 + 560; milk 80 × 50 ml, 80 × 3,62; eggs
        // 120 pieces, 120 × 9,50; salt 600 g of no price.
        QCOMPARE(Texts(r), (QStringList{"Картофель 34.000 кг 35.00 1190.00", "Молоко 4.000 л 72.40 289.60",
                                        "Соль 600.000 ? - -", "Яйцо 120.000 шт 9.50 1140.00", "Итого = 2619.60"}));
        QCOMPARE(r.Total, 2619.60);
        QCOMPARE(r.No_Price, QStringList{"Соль"});
        QCOMPARE(Requirement_No_Price_Note(r), QStringLiteral("Нет цены, в сумму не вошли: Соль"));
    }

    void Grouped_By_Variant()
    {
        const clsRequirement r = Requirement_Figures(Day(), Units, true);
        QCOMPARE(Texts(r), (QStringList{"[Основное меню]", "Картофель 18.000 кг 35.00 630.00", "Соль 600.000 ? - -",
                                        "Яйцо 120.000 шт 9.50 1140.00", "Итого по варианту «Основное меню» = 1770.00",
                                        "[Диетическое меню]", "Картофель 16.000 кг 35.00 560.00",
                                        "Молоко 4.000 л 72.40 289.60", "Итого по варианту «Диетическое меню» = 849.60",
                                        "Итого = 2619.60"}));
    }

    // A product one line of which had no price is not priced at all: its sum would leave a part
    // out. Sums go to the kopeck per product, the total adds the rounded sums.
    void Partly_Priced_And_Kopecks()
    {
        const std::vector<clsRequirement_Line> lines = {
            {"М", 1, QStringLiteral("Картофель"), 150, 5.25, false, 3},
            {"М", 1, QStringLiteral("Картофель"), 100, 0, true, 2},
            {"М", 2, QStringLiteral("Яйцо"), 1, 0.333, false, 7},
            {"М", 3, QStringLiteral("Молоко"), 10, 0.666, false, 7},
        };
        const clsRequirement r = Requirement_Figures(lines, Units, false);
        // Eggs 7 × 0,333 = 2,331 → 2,33; milk 70 ml, 7 × 0,666 = 4,662 → 4,66, priced 4,662 / 0,07 =
        // 66,60 a litre (the price of the unrounded sum).
        QCOMPARE(Texts(r), (QStringList{"Картофель 0.650 кг - -", "Молоко 0.070 л 66.60 4.66", "Яйцо 7.000 шт 0.33 2.33",
                                        "Итого = 6.99"}));
        QCOMPARE(r.No_Price, QStringList{"Картофель"});
    }

    void Nothing_With_Portions()
    {
        std::vector<clsRequirement_Line> lines = Day();
        for (clsRequirement_Line& line : lines)
            line.Portions = 0;
        const clsRequirement r = Requirement_Figures(lines, Units, true);
        QCOMPARE(Texts(r), QStringList{"Итого = 0.00"});
        QVERIFY(r.No_Price.isEmpty());
    }

    void Period_Text()
    {
        QCOMPARE(Requirement_Period(QDate(2024, 3, 5), QDate(2024, 3, 5)), QStringLiteral("на 05.03.2024"));
        QCOMPARE(Requirement_Period(QDate(2024, 3, 4), QDate(2024, 3, 10)), QStringLiteral("с 04.03.2024 по 10.03.2024"));
    }
};

QTEST_GUILESS_MAIN(tstRequirement_Figures)
#include "test_requirement_figures.moc"
