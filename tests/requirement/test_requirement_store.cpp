// The requirement of menus stored on real SQLite files: a period across menus of several days
// and sale points, the units of issue from the price rows, older sets without portions.

#include "requirement/requirement_store.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/menu_storage.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QtTest>

#include <memory>

namespace {

struct Line_Input
{
    long long Kod;
    QString Name;
    double Brutto;
    double Cost;
};

const QList<Line_Input> Borsch = {{1, "Картофель", 150, 5.25}, {2, "Яйцо", 1, 9.5}, {4, "Соль", 5, 0}};
const QList<Line_Input> Mash = {{1, "Картофель", 200, 7.0}, {3, "Молоко", 50, 3.62}};
const QList<Line_Input> Carrots = {{5, "Морковь", 40, 1.2}};

QString Text(const clsRequirement_Row& r)
{
    const auto money = [](const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QStringLiteral("-"); };
    if (r.Total)
        return QStringLiteral("%1 = %2").arg(r.Name, money(r.Sum));
    return QStringLiteral("%1 %2 %3 %4").arg(r.Name, QString::number(r.Quantity, 'f', 3),
                                             r.Unit.isEmpty() ? QStringLiteral("?") : r.Unit, money(r.Sum));
}

}

class tstRequirement_Store : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTest_Bases> m_Bases;

    // Stores one dish of that many portions as the variant's whole menu of the day.
    static void Store_Dish(const QDate& date, qlonglong sale_point, const QString& variant, const QString& dish,
                           const QList<Line_Input>& lines, int portions)
    {
        Menu_Variants = {{variant, QStringLiteral("1")}};
        Variant_Dishes.Clear();
        Variant_Dishes.Resize(1);
        Create_Menu_Dishes();
        const auto header = Variant_Dishes(1)->colBludo()->Add()->clsProds();
        header->FullName = header->ShortName = dish;
        header->out = QStringLiteral("250");
        header->ID = QStringLiteral("1");
        header->Portions = portions;
        for (const Line_Input& l : lines) {
            const auto line = Menu_Dishes(1)->Add()->clsProds();
            line->Kod = QString::number(l.Kod);
            line->FullName = line->ShortName = l.Name;
            line->Brutto = l.Brutto;
            line->En = l.Cost;
            line->No_Price = l.Cost == 0;
            line->ID = QStringLiteral("База");
        }
        QCOMPARE(Store_Variants(date, sale_point, {1}), 1);
    }

    static QStringList Requirement(const QDate& from, const QDate& to, qlonglong sale_point)
    {
        const std::vector<clsRequirement_Line> lines = Stored_Requirement_Lines({from, to, sale_point});
        QStringList texts;
        for (const clsRequirement_Row& r : Requirement_Figures(lines, Issue_Units(lines), false).Rows)
            texts << Text(r);
        return texts;
    }

private slots:
    void initTestCase()
    {
        Set_Default_Base_Names();
        Data_Subdir = QStringLiteral("DB");
    }

    void init()
    {
        m_Bases = std::make_unique<clsTest_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        Bases_Dir = m_Bases->Root();
        clsBase_Writer writer;
        QVERIFY2(writer.Open(m_Bases->File_Path(Calc_Base_File_Name())), qPrintable(writer.Error()));
        // Units 1 кг, 2 шт, 3 л; deliveries of potatoes, eggs and milk; salt and carrots have none.
        for (const auto& [name, koef] : QList<std::pair<QString, double>>{{"кг", 0.001}, {"шт", 1}, {"л", 0.001}})
            QVERIFY(writer.Insert(EDI_Table_Name(), {"Pref", "Koef"}, {name, koef}) > 0);
        for (const auto& [kod, price, unit] : QList<std::tuple<int, double, int>>{{1, 35, 1}, {2, 9.5, 2}, {3, 72.4, 3}})
            QVERIFY(writer.Insert(Price_Table_Name(), {"KodProd", "ID_Sel", "ID_Real", "Kol", "Price", "Nac", "Date", "EdI"},
                                  {kod, 1, 0, 10, price, 0, "01.03.2024", unit})
                    > 0);
        QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);

        Store_Dish({2024, 3, 4}, 1, "Основное меню", "Борщ", Borsch, 120);
        Store_Dish({2024, 3, 5}, 1, "Диетическое меню", "Пюре", Mash, 80);
        Store_Dish({2024, 3, 5}, 1, "Банкетное меню", "Салат", Carrots, 0);
        Store_Dish({2024, 3, 5}, 2, "Основное меню", "Борщ", Borsch, 10);
        Store_Dish({2024, 3, 6}, 1, "Основное меню", "Борщ", Borsch, 50);
    }
    void cleanup()
    {
        Init_Base_List();
        m_Bases.reset();
    }

    // Two days of one sale point: the borsch of the 4th and the mash of the 5th; the salad has
    // no portions, the other sale point's borsch and the 6th are not asked for.
    void Two_Days_Of_One_Sale_Point()
    {
        QCOMPARE(Requirement({2024, 3, 4}, {2024, 3, 5}, 1),
                 (QStringList{"Картофель 34.000 кг 1190.00", "Молоко 4.000 л 289.60", "Соль 600.000 ? -",
                              "Яйцо 120.000 шт 1140.00", "Итого = 2619.60"}));
    }

    // Every sale point: the 10 borsch of the other one add 1,5 kg of potatoes and 10 eggs.
    void All_Sale_Points()
    {
        QCOMPARE(Requirement({2024, 3, 4}, {2024, 3, 5}, 0),
                 (QStringList{"Картофель 35.500 кг 1242.50", "Молоко 4.000 л 289.60", "Соль 650.000 ? -",
                              "Яйцо 130.000 шт 1235.00", "Итого = 2767.10"}));
    }

    // Three days: the 50 borsch of the 6th add 7,5 kg, 50 eggs and 250 g of salt.
    void Three_Days()
    {
        QCOMPARE(Requirement({2024, 3, 4}, {2024, 3, 6}, 1),
                 (QStringList{"Картофель 41.500 кг 1452.50", "Молоко 4.000 л 289.60", "Соль 850.000 ? -",
                              "Яйцо 170.000 шт 1615.00", "Итого = 3357.10"}));
    }

    void Nothing_To_Read()
    {
        QVERIFY(Stored_Requirement_Lines({QDate(2024, 3, 5), QDate(2024, 3, 4), 1}).empty());
        QVERIFY(Stored_Requirement_Lines({QDate(2024, 3, 7), QDate(2024, 3, 9), 0}).empty());
        QVERIFY(Stored_Requirement_Lines({QDate(2023, 1, 1), QDate(2024, 3, 6), 0}).empty());
    }

    // The composed menu gives its lines as the stored one: the borsch of the 6th read back.
    void Composed_Menu_As_Stored()
    {
        QVERIFY(Read_Menu({QStringLiteral("06.03.2024"), 0, QStringLiteral("06.03.2024"), 1}).Replaced);
        const std::vector<clsRequirement_Line> lines = Workspace_Requirement_Lines();
        QCOMPARE(int(lines.size()), 3);
        QCOMPARE(lines[0].Variant, QStringLiteral("Основное меню"));
        QCOMPARE(lines[0].Portions, 50LL);
        QCOMPARE(lines[2].Product, QStringLiteral("Соль"));
        QVERIFY(lines[2].No_Price);
    }
};

QTEST_GUILESS_MAIN(tstRequirement_Store)
#include "test_requirement_store.moc"
