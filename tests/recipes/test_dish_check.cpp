// What is refused before a dish is stored, and how masses and outputs are read and written.

#include "recipes/dish_check.h"

#include "support/test_support.h"

#include <QtTest>

namespace {

// Checks the rules for masses, outputs, dish names and whole dishes on values held in memory,
// without a base. Qt Test runs a method once for each row its _data partner adds, and QFETCH takes
// the columns by name and type, so both sides must agree on them. The refusal rows start from
// Good_Dish, which passes the check, and spoil it in one or two places. Expected messages are
// compared whole, so a change of wording in the checks must be made here too.
Dish_Line Line(const QString& code, const QString& gross, const QString& net, const QString& full = "Картофель")
{
    Dish_Line line;
    line.Code = code;
    line.Gross = gross;
    line.Net = net;
    line.Short_Name = QStringLiteral("Карт.");
    line.Full_Name = full;
    return line;
}

// The accepted dish that other rows vary. Its second line has equal masses written with different
// separators, 12,5 and 12.5, so it also sits exactly on the border of the net-above-gross
// question.
Dish Good_Dish()
{
    Dish dish;
    dish.Name = QStringLiteral("Пюре");
    dish.Out = QStringLiteral("150/50");
    dish.Lines = {Line("1", "100", "75"), Line("2", "12,5", "12.5", "Масло")};
    return dish;
}

}

class tstDish_Check : public QObject
{
    Q_OBJECT

private slots:
    // For rows with valid false the value, stored and shown columns are fillers that Masses does
    // not read. A stored mass has a point, a shown one a comma, and neither keeps needless zeros:
    // "12.50" gives "12.5" and "12,5".
    void Masses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "100" << true << 100.0 << "100" << "100";
        QTest::newRow("comma") << "12,5" << true << 12.5 << "12.5" << "12,5";
        QTest::newRow("point") << "12.50" << true << 12.5 << "12.5" << "12,5";
        QTest::newRow("blanks around") << " 7,25 " << true << 7.25 << "7.25" << "7,25";
        QTest::newRow("leading separator") << ",5" << true << 0.5 << "0.5" << "0,5";
        QTest::newRow("trailing separator") << "5," << true << 5.0 << "5" << "5";
        QTest::newRow("zero") << "0" << true << 0.0 << "0" << "0";
        // Small masses must stay in plain digits, since a text with an exponent is not read back,
        // as a later row shows.
        QTest::newRow("small") << "0,0001" << true << 0.0001 << "0.0001" << "0,0001";
        QTest::newRow("empty") << "" << false << 0.0 << "" << "";
        // Reading a mass and judging it are separate steps: -5 is read here, while First_Refusal
        // turns down a negative net mass in Refusals.
        QTest::newRow("sign: read, refused as not positive") << "-5" << true << -5.0 << "-5" << "-5";
        QTest::newRow("exponent") << "1e3" << false << 0.0 << "" << "";
        QTest::newRow("two separators") << "1,2,3" << false << 0.0 << "" << "";
        // Blanks around a number are dropped, but one inside it makes the text unreadable.
        QTest::newRow("group separator") << "1 000" << false << 0.0 << "" << "";
        QTest::newRow("letters") << "сто" << false << 0.0 << "" << "";
    }
    void Masses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const std::optional<double> mass = Mass_Of_Text(text);
        QCOMPARE(mass.has_value(), valid);
        // A text that is no mass is shown unchanged, so "сто" stays "сто". The return must come
        // before the empty optional is dereferenced.
        if (!valid) {
            QCOMPARE(Shown_Stored_Mass(text), text);
            return;
        }
        // QCOMPARE compares doubles with a small relative tolerance, not bit by bit.
        QCOMPARE(*mass, value);
        QCOMPARE(Stored_Mass(*mass), stored);
        QCOMPARE(Shown_Mass(*mass), shown);
        // The text need not be in stored form: "12,5" and "12.50" are both shown as "12,5".
        QCOMPARE(Shown_Stored_Mass(text), shown);
    }

    // An output is the sum of its parts, parted by a slash or a backslash: 150\50/30 gives 150 +
    // 50 + 30 = 230.
    void Outputs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sum");  // 0: refused
        QTest::newRow("one part") << "250" << 250.0;
        QTest::newRow("two parts") << "250/10" << 260.0;
        QTest::newRow("backslash") << "150\\50/30" << 230.0;
        QTest::newRow("decimal part") << "100/12,5" << 112.5;
        QTest::newRow("blanks") << " 200 / 50 " << 250.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("trailing slash") << "150/" << 0.0;
        QTest::newRow("letters") << "150/абв" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        // The sum must be above zero, not every part: "0/0" is refused, while "200/0" in the next
        // row counts as 200.
        QTest::newRow("zero parts") << "0/0" << 0.0;
        QTest::newRow("a zero part") << "200/0" << 200.0;
        QTest::newRow("negative") << "-200" << 0.0;
    }
    void Outputs()
    {
        QFETCH(QString, text);
        QFETCH(double, sum);
        const std::optional<double> read = Read_Output(text);
        // A refusal holds no value and becomes 0 here, which is how the sum column marks it.
        QCOMPARE(read.value_or(0), sum);
    }

    void Refusals_data()
    {
        QTest::addColumn<Dish>("dish");
        QTest::addColumn<QString>("original");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");  // empty: accepted

        // Each call changes its own copy of Good_Dish, so no row sees another row's change.
        const auto with = [](const std::function<void(Dish&)>& change) {
            Dish dish = Good_Dish();
            change(dish);
            return dish;
        };
        QTest::newRow("good") << Good_Dish() << QString() << 0 << 0 << QString();
        // A dish without lines is accepted.
        QTest::newRow("no lines") << with([](Dish& d) { d.Lines.clear(); }) << QString() << 0 << 0 << QString();
        // A name of blanks alone counts as no name.
        QTest::newRow("empty name") << with([](Dish& d) { d.Name = "  "; }) << QString() << int(Dish_Field::Name) << 0
                                    << "«Наименование блюда»: наименование не указано.";
        // One character over the limit of 1000; the message also gives the actual length.
        QTest::newRow("name of 1001 characters") << with([](Dish& d) { d.Name = QString(1001, u'щ'); }) << QString()
                                                 << int(Dish_Field::Name) << 0
                                                 << "«Наименование блюда»: наименование длиннее 1000 знаков (1001).";
        // Names are compared without regard to case: "БОРЩ" meets "Борщ", and the message quotes
        // the spelling already in the list.
        QTest::newRow("name taken") << with([](Dish& d) { d.Name = "БОРЩ"; }) << QString() << int(Dish_Field::Name) << 0
                                    << "Блюдо «Борщ» уже есть в базе «Супы».";
        // The name given as original is not counted as taken, so a dish may keep its name or
        // change only its case.
        QTest::newRow("own name") << with([](Dish& d) { d.Name = "ЩИ"; }) << "Щи" << 0 << 0 << QString();
        QTest::newRow("no output") << with([](Dish& d) { d.Out = " "; }) << QString() << int(Dish_Field::Out) << 0
                                   << "Блюдо «Пюре»: не указан выход.";
        QTest::newRow("output not a number")
            << with([](Dish& d) { d.Out = "150/абв"; }) << QString() << int(Dish_Field::Out) << 0
            << "Блюдо «Пюре»: выход «150/абв» должен быть числом или числами через «/», например 250/10.";
        QTest::newRow("output zero") << with([](Dish& d) { d.Out = "0"; }) << QString() << int(Dish_Field::Out) << 0
                                     << "Блюдо «Пюре»: выход «0» должен быть числом или числами через «/», например 250/10.";
        QTest::newRow("no product") << with([](Dish& d) { d.Lines[1].Code = ""; }) << QString()
                                    << int(Dish_Field::Product) << 2 << "Блюдо «Пюре», строка 2: не выбран продукт.";
        QTest::newRow("code not whole") << with([](Dish& d) { d.Lines[0].Code = "3а"; }) << QString()
                                        << int(Dish_Field::Product) << 1
                                        << "Блюдо «Пюре», строка 1: код продукта «3а» не является целым числом.";
        QTest::newRow("no gross") << with([](Dish& d) { d.Lines[1].Gross = ""; }) << QString() << int(Dish_Field::Gross)
                                  << 2 << "Блюдо «Пюре», строка 2 (Масло): не указана масса брутто.";
        QTest::newRow("gross zero") << with([](Dish& d) { d.Lines[0].Gross = "0"; }) << QString()
                                    << int(Dish_Field::Gross) << 1
                                    << "Блюдо «Пюре», строка 1 (Картофель): масса брутто «0» должна быть положительным числом.";
        QTest::newRow("gross text") << with([](Dish& d) { d.Lines[0].Gross = "сто"; }) << QString()
                                    << int(Dish_Field::Gross) << 1
                                    << "Блюдо «Пюре», строка 1 (Картофель): масса брутто «сто» должна быть положительным числом.";
        QTest::newRow("no net") << with([](Dish& d) { d.Lines[0].Net = ""; }) << QString() << int(Dish_Field::Net) << 1
                                << "Блюдо «Пюре», строка 1 (Картофель): не указана масса нетто.";
        QTest::newRow("net negative") << with([](Dish& d) { d.Lines[1].Net = "-1"; }) << QString() << int(Dish_Field::Net)
                                      << 2 << "Блюдо «Пюре», строка 2 (Масло): масса нетто «-1» должна быть положительным числом.";
        // Messages about masses name the product by its full name, or by the short one, here
        // "Карт.", when the full name is empty.
        QTest::newRow("short name when no full")
            << with([](Dish& d) { d.Lines[0].Full_Name.clear(); d.Lines[0].Net = "x"; }) << QString()
            << int(Dish_Field::Net) << 1
            << "Блюдо «Пюре», строка 1 (Карт.): масса нетто «x» должна быть положительным числом.";
        // With two faults only the first is reported, and the output is checked before the lines.
        QTest::newRow("first of several") << with([](Dish& d) { d.Out = ""; d.Lines[0].Code = ""; }) << QString()
                                          << int(Dish_Field::Out) << 0 << "Блюдо «Пюре»: не указан выход.";
        // Net above gross is asked, not refused.
        QTest::newRow("net above gross") << with([](Dish& d) { d.Lines[0].Net = "120"; }) << QString() << 0 << 0
                                         << QString();
    }
    void Refusals()
    {
        QFETCH(Dish, dish);
        QFETCH(QString, original);
        QFETCH(int, field);
        QFETCH(int, line);
        QFETCH(QString, text);
        // The list holds the names already taken and the last argument is the base named in the
        // message. "Щи" must stay in the list for the row that keeps its own name.
        const auto refusal = First_Refusal(dish, original, {"Щи", "Борщ"}, QStringLiteral("Супы"));
        QCOMPARE(refusal ? refusal->Text : QString(), text);
        // Field and line are compared only for a refusal; for an accepted dish the empty text
        // above is the whole check.
        if (refusal) {
            QCOMPARE(int(refusal->Field), field);
            QCOMPARE(refusal->Line, line);
        }
    }

    void Net_Above_Gross_Asked()
    {
        Dish dish = Good_Dish();
        // Equal masses are not "above": 12.5 against 12,5 gives no question.
        QCOMPARE(Net_Above_Gross(dish), QList<int>());
        dish.Lines[1].Net = QStringLiteral("12,6");
        dish.Lines.append(Line("3", "10", "10"));
        QCOMPARE(Net_Above_Gross(dish), QList<int>{2});
        QCOMPARE(Net_Above_Gross_Question(dish, 2),
                 QStringLiteral("Блюдо «Пюре», строка 2 (Масло): масса нетто 12,6 больше массы брутто 12,5.\nСохранить так?"));
    }

    // Blanks at the ends are dropped and each inner run of blanks, tabs or line breaks becomes one
    // blank, so the five blanks before [250] shrink to one.
    void Typed_Names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as typed") << "Борщ" << "Борщ";
        QTest::newRow("ends") << "  Борщ  " << "Борщ";
        QTest::newRow("inner runs") << "Борщ\tс\nкапустой" << "Борщ с капустой";
        QTest::newRow("separator of the browser") << "Борщ     [250]" << "Борщ [250]";
    }
    void Typed_Names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(Typed_Dish_Name(typed), stored);
    }
};

QTEST_GUILESS_MAIN(tstDish_Check)
#include "test_dish_check.moc"
