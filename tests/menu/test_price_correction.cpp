/*
 * Checks how CorPrice turns a price typed by the user into the markup SV of a dish, and how
 * Read_Price_Answer reads the typed text. A test puts dishes into the menu workspace, queues an
 * answer in clsTest_Messages, calls CorPrice with a tree key, then looks at SV, the returned key
 * and the recorded boxes. The expected numbers follow markup = price / cost * 100 - 100, the cost
 * being the sum of En over the dish's lines. The workspace is global, so init has to rebuild it
 * before dishes are added.
 */
#include "menu/price_correction.h"

#include "menu/menu_tree_nodes.h"
#include "menu/menu_workspace.h"
#include "model/workspace.h"
#include "pricing/price_correction_figures.h"
#include "support/test_support.h"

#include <QtTest>

namespace {

// Adds a dish to the variant and its cost lines to Menu_Dishes(slot); the slot number stored in ID
// ties the two together. The slot is independent of the dish's place in colBludo, so the first
// dish of variant 2 can have slot 2. The returned pointer shares the dish, which lets a test read
// SV after CorPrice has changed it.
std::shared_ptr<clsProds> Put_Dish(int variant, int slot, const QList<double>& costs, double sv = 0)
{
    if (Menu_Dishes.Upper() < slot)
        Menu_Dishes.Resize(slot);
    auto h = Variant_Dishes(variant)->colBludo()->Add()->clsProds();
    h->FullName = QStringLiteral("Блюдо %1").arg(slot);
    h->ID = QString::number(slot);
    h->SV = sv;
    h->out = QStringLiteral("200");
    for (double en : costs) {
        auto line = Menu_Dishes(slot)->Add()->clsProds();
        line->En = en;
        line->ID = QStringLiteral("Супы");
    }
    return h;
}

const QString Prompt = QStringLiteral("Введите стоимость готового изделия:");
const QString Title = QStringLiteral("Корректировка цены");

}

class tstPrice_Correction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Use_Russian_Locale(); }
    void init()
    {
        // Two variants exist, which leaves variant 9 in the key blu00090001 out of range. QtTest
        // runs init before each data row, so no row sees the SV set by the one before.
        Reset_Menu_Workspace({QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню")});
        m_Messages = std::make_unique<clsTest_Messages>();
    }
    void cleanup() { m_Messages.reset(); }

    void answers_data();
    void answers();
    void offered_price_data();
    void offered_price();
    void second_variant();
    void no_change_without_a_dish_data();
    void no_change_without_a_dish();
    void dish_without_cost();
    void read_answer_data();
    void read_answer();

private:
    std::unique_ptr<clsTest_Messages> m_Messages;
};

void tstPrice_Correction::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("sv");
    QTest::addColumn<QString>("error");   // the Show_Error text, if any
    // The dish costs 12 + 8 = 20 and starts with markup 0, so 25 gives 25 / 20 * 100 - 100 = 25
    // and 18 gives -10. A refused answer leaves SV at 0.
    QTest::newRow("higher price") << "25" << true << 25.0 << "";
    QTest::newRow("lower price") << "18" << true << -10.0 << "";
    QTest::newRow("comma") << "25,5" << true << 27.5 << "";
    QTest::newRow("point") << "25.5" << true << 27.5 << "";
    QTest::newRow("offered price kept") << "20,00" << true << 0.0 << "";
    QTest::newRow("spaces around") << " 30 " << true << 50.0 << "";
    QTest::newRow("cancelled or cleared") << "" << false << 0.0 << "";
    QTest::newRow("blank") << "   " << false << 0.0 << "";
    const QString not_number = QStringLiteral("Цена может быть указана только числом!");
    QTest::newRow("letters") << "двадцать" << false << 0.0 << not_number;
    const QString negative = QStringLiteral("Цена не может быть отрицательной");
    QTest::newRow("negative") << "-5" << false << 0.0 << negative;
    QTest::newRow("negative with comma") << " -12,50" << false << 0.0 << negative;
    // U+2212, the typographic minus, counts as a sign like the ASCII hyphen. The negative message
    // needs a number after the sign; a sign alone or before letters is reported as not a number.
    QTest::newRow("minus sign") << QStringLiteral("−5") << false << 0.0 << negative;
    QTest::newRow("minus alone") << "-" << false << 0.0 << not_number;
    QTest::newRow("minus and letters") << "-пять" << false << 0.0 << not_number;
    // A price of 0 would set the markup to -100 % and sell the dish for nothing.
    const QString zero = QStringLiteral("Цена должна быть больше нуля");
    QTest::newRow("zero") << "0" << false << 0.0 << zero;
    QTest::newRow("zero with decimals") << "0,00" << false << 0.0 << zero;
    // Gets the zero message, not the negative one: the value decides here and not the sign.
    QTest::newRow("minus zero") << "-0" << false << 0.0 << zero;
    QTest::newRow("smallest price") << "0,01" << true << (0.01 / 20 * 100 - 100) << "";
    const QString too_high = QStringLiteral("Цена должна быть не больше 1 000 000");
    QTest::newRow("a million") << "1000000" << true << (1000000.0 / 20 * 100 - 100) << "";
    QTest::newRow("above a million") << "1000000,01" << false << 0.0 << too_high;
    QTest::newRow("far above") << "99999999" << false << 0.0 << too_high;
    QTest::newRow("infinite") << "inf" << false << 0.0 << not_number;
    QTest::newRow("exponent") << "1e999" << false << 0.0 << not_number;
    // Sixteen digits are still read as a number, so the complaint is about size and not form.
    QTest::newRow("absurdly long") << "1234567890123456" << false << 0.0 << too_high;
    // The number rules of every field.
    QTest::newRow("digit groups") << "1 000,5" << true << (1000.5 / 20 * 100 - 100) << "";
    QTest::newRow("no-break space groups") << QString::fromUtf8("1\u00a0000") << true << (1000.0 / 20 * 100 - 100) << "";
    QTest::newRow("an exponent") << "1e3" << false << 0.0 << not_number;
    QTest::newRow("groups of two") << "10 00" << false << 0.0 << not_number;
    QTest::newRow("two separators") << "1,5,5" << false << 0.0 << not_number;
    QTest::newRow("currency") << "25 руб" << false << 0.0 << not_number;
}

void tstPrice_Correction::answers()
{
    QFETCH(QString, answer);
    QFETCH(bool, changed);
    QFETCH(double, sv);
    QFETCH(QString, error);
    const auto dish = Put_Dish(1, 1, {12, 8});
    Put_Dish(1, 2, {5}, 10);
    m_Messages->Type(answer);
    const auto reselect = CorPrice(QStringLiteral("blu00010001"));
    QCOMPARE(reselect.has_value(), changed);
    if (changed)
        QCOMPARE(*reselect, QStringLiteral("blu00010001"));
    // An absolute tolerance, because the markup comes from a division and QCOMPARE on doubles is
    // relative, which allows no deviation at all when 0 is expected.
    QVERIFY(std::fabs(dish->SV - sv) < 1e-9);
    QCOMPARE(Variant_Dishes(1)->colBludo()->Item(2)->clsProds()->SV, 10.0);
    QVERIFY(m_Messages->Boxes.size() >= 1);
    const auto& prompt = m_Messages->Boxes[0];
    QVERIFY(prompt.Is_Prompt);
    QCOMPARE(prompt.Text, Prompt);
    QCOMPARE(prompt.Title, Title);
    QCOMPARE(prompt.Preset, QStringLiteral("20,00"));
    if (error.isEmpty()) {
        QCOMPARE(m_Messages->Boxes.size(), 1);
    } else {
        QCOMPARE(m_Messages->Boxes.size(), 2);
        QCOMPARE(m_Messages->Boxes[1].Text, error + QStringLiteral("\n\n\nКод: 0"));
        QCOMPARE(m_Messages->Boxes[1].Icon, Msg_Icon::Critical);
        QCOMPARE(m_Messages->Boxes[1].Title, QStringLiteral("Колмирт"));
    }
    // The tree shows the new price.
    if (changed && answer == QLatin1String("25"))
        QCOMPARE(Menu_Tree_Nodes().Nodes[2].Text, QStringLiteral("Блюдо 1 [25,00] [200]"));
}

void tstPrice_Correction::offered_price_data()
{
    QTest::addColumn<QList<double>>("costs");
    QTest::addColumn<double>("sv");
    QTest::addColumn<QString>("preset");
    QTest::newRow("markup 50") << QList<double>{20} << 50.0 << "30,00";
    // The sum 2.005 is held in binary slightly below that value, so two decimals give 2,00 and not
    // 2,01.
    QTest::newRow("rounded") << QList<double>{1.005, 1} << 0.0 << "2,00";
    QTest::newRow("no group separator") << QList<double>{12345.678} << 0.0 << "12345,68";
    // A markup of -100 offers 20 * 0 = 0,00, although a typed zero is refused.
    QTest::newRow("markup -100") << QList<double>{20} << -100.0 << "0,00";
}

void tstPrice_Correction::offered_price()
{
    QFETCH(QList<double>, costs);
    QFETCH(double, sv);
    QFETCH(QString, preset);
    const auto dish = Put_Dish(1, 1, costs, sv);
    m_Messages->Type(QString());
    QVERIFY(!CorPrice(QStringLiteral("blu00010001")));
    QCOMPARE(m_Messages->Boxes.size(), 1);
    QCOMPARE(m_Messages->Boxes[0].Preset, preset);
    QCOMPARE(dish->SV, sv);
}

void tstPrice_Correction::second_variant()
{
    const auto first = Put_Dish(1, 1, {10});
    const auto second = Put_Dish(2, 2, {40}, 25);
    m_Messages->Type(QStringLiteral("60"));
    QCOMPARE(CorPrice(QStringLiteral("blu00020002")), std::optional<QString>(QStringLiteral("blu00020002")));
    // The offer includes the old markup, 40 * 1.25 = 50. The new markup is worked out from the
    // cost, 60 / 40 * 100 - 100 = 50; from the offered price it would be 20.
    QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("50,00"));
    QCOMPARE(second->SV, 50.0);
    QCOMPARE(first->SV, 0.0);
}

void tstPrice_Correction::no_change_without_a_dish_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("error_box");
    QTest::newRow("nothing selected") << "" << false;
    QTest::newRow("variant node") << "mmn0001" << false;
    QTest::newRow("group node") << "smn00010001" << false;
    // From here the keys have the form of a dish key, so a dish that is not found is reported; the
    // keys above name no dish and pass in silence. Variant 2 exists but has no dish in slot 1.
    QTest::newRow("dish of another variant's slot") << "blu00020001" << true;
    QTest::newRow("slot nobody names") << "blu00010007" << true;
    QTest::newRow("variant out of range") << "blu00090001" << true;
}

void tstPrice_Correction::no_change_without_a_dish()
{
    QFETCH(QString, key);
    QFETCH(bool, error_box);
    const auto dish = Put_Dish(1, 1, {10});
    QVERIFY(!CorPrice(key));
    QCOMPARE(dish->SV, 0.0);
    if (error_box)
        QCOMPARE(m_Messages->Texts(), QStringList{QStringLiteral("Рецептура не обнаружена в массиве!\n\n\nКод: 0")});
    else
        QCOMPARE(m_Messages->Texts(), QStringList());
}

void tstPrice_Correction::dish_without_cost()
{
    const auto dish = Put_Dish(1, 1, {0, 0}, 15);
    // With a cost of 0 no markup can yield a price, and the formula would divide by zero. CorPrice
    // says so in place of the prompt and leaves the 15 alone.
    QVERIFY(!CorPrice(QStringLiteral("blu00010001")));
    QCOMPARE(dish->SV, 15.0);
    QCOMPARE(m_Messages->Boxes.size(), 1);
    const auto& box = m_Messages->Boxes[0];
    QVERIFY(!box.Is_Prompt);
    QCOMPARE(box.Text, QStringLiteral("Цена не может быть задана наценкой для блюда без стоимости\n"
                                      "Стоимость продуктов блюда равна нулю"));
    QCOMPARE(box.Icon, Msg_Icon::Exclamation);
    QCOMPARE(box.Title, Title);
}

void tstPrice_Correction::read_answer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");   // -1: refused
    QTest::newRow("whole") << "25" << 25.0;
    QTest::newRow("comma") << "0,5" << 0.5;
    QTest::newRow("leading separator") << ",5" << 0.5;
    QTest::newRow("trailing separator") << "5," << 5.0;
    QTest::newRow("fifteen characters") << "123456789012,50" << 123456789012.5;
    // Far above the million CorPrice allows, yet it is read: the limit belongs to CorPrice, while
    // this function judges the form.
    QTest::newRow("sixteen characters") << "1234567890123,50" << 1234567890123.5;
    QTest::newRow("plus sign") << "+5" << -1.0;
    QTest::newRow("minus sign") << "-5" << -1.0;
    QTest::newRow("group separator") << "1 000" << 1000.0;
    QTest::newRow("nan") << "nan" << -1.0;
    QTest::newRow("separator alone") << "," << -1.0;
}

void tstPrice_Correction::read_answer()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const auto read = Read_Price_Answer(text);
    // -1 can stand for a refusal because signed text is refused, so no accepted value in the table
    // is below 0.
    QCOMPARE(read.has_value(), value >= 0);
    if (read)
        QCOMPARE(*read, value);
}

QTEST_GUILESS_MAIN(tstPrice_Correction)
#include "test_price_correction.moc"
