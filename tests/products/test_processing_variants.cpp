// The processing grid's rows and what each command changes in the product record, worked out
// by hand from small cards.

#include "products/processing_variants.h"

#include "support/test_support.h"

#include <QtTest>

namespace {

// A card with the named variants ("name=value" each, "" for none) and "Out".
clsProduct_Card Card(const QStringList& variants, const QVariant& out = 100.0, bool seasonal = false)
{
    // The code is a fixed number because the changes compared below are field and value pairs,
    // which carry no key.
    clsProduct_Card card;
    card.Code = 7;
    card.Out = out;
    card.Seasonal = seasonal;
    // The card has twelve slots whatever the list's length: value(n) gives an empty string past
    // its end, so the remaining slots get no name and a null loss. Slot n of the record is index n
    // - 1 here.
    for (int n = 0; n < 12; ++n) {
        const QString v = variants.value(n);
        // The text splits at the first '='. "=55" makes a slot without a name that still holds 55,
        // the gap several rows below rely on; "потери" makes a named slot with a null loss.
        card.Variants.append(v.section(u'=', 0, 0));
        card.Losses.append(v.contains(u'=') ? QVariant(v.section(u'=', 1).toDouble()) : QVariant());
    }
    return card;
}

// Changes as "field=value" texts, null as "null".
QStringList Texts(const clsField_Values& changes)
{
    QStringList texts;
    // The order of the changes is kept, so the comparisons fix their order as well as their
    // content. A cleared name prints as "Список1=", distinct from a null value, "Out=null".
    for (const auto& [field, value] : changes)
        texts << field + u'=' + (value.isNull() ? QStringLiteral("null") : value.toString());
    return texts;
}

// Only names and values are rendered. The slot behind a row does not show here, so a test that
// depends on it checks Slot itself.
QStringList Rows(const clsProcessing_Rows& grid)
{
    QStringList rows;
    for (const clsProcessing_Row& row : grid.Rows)
        rows << row.Name + u'=' + (row.Value.isNull() ? QStringLiteral("null") : row.Value.toString());
    return rows;
}

}

class tstProcessing_Variants : public QObject
{
    Q_OBJECT

private slots:
    void Rows_Shown_data()
    {
        QTest::addColumn<QStringList>("variants");
        QTest::addColumn<bool>("seasonal");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no variant: the standard row")
            << QStringList() << false << int(Processing_Kind::Standard) << QStringList{"(стандартн.)=80"};
        QTest::newRow("named variants")
            << QStringList{"очистка=75", "нарезка=90"} << false << int(Processing_Kind::Variants)
            << QStringList{"очистка=75", "нарезка=90"};
        QTest::newRow("a variant without a value")
            << QStringList{"потери"} << false << int(Processing_Kind::Variants) << QStringList{"потери=null"};
    }
    void Rows_Shown()
    {
        QFETCH(QStringList, variants);
        QFETCH(bool, seasonal);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        // Out is 80 in each case, so the standard row's 80 comes from it, while named variants
        // show their own losses and leave Out aside.
        const clsProcessing_Rows grid = Processing_Rows(Card(variants, 80.0, seasonal));
        QCOMPARE(int(grid.Kind), kind);
        QCOMPARE(Rows(grid), rows);
    }

    // A seasonal product shows twelve months of "Потери" and keeps its variants' names.
    void Months_Of_A_Seasonal_Product()
    {
        // The third slot has a value but no name, and its 80 still appears as the third month: in
        // this mode the rows follow slots, not names.
        const clsProcessing_Rows grid = Processing_Rows(Card({"потери=65", "очистка=70", "=80"}, 100.0, true));
        QCOMPARE(grid.Kind, Processing_Kind::Months);
        QCOMPARE(grid.Rows.size(), 12);
        QCOMPARE(grid.Rows[0].Name, QStringLiteral("январь"));
        QCOMPARE(grid.Rows[0].Value.toDouble(), 65.0);
        QCOMPARE(grid.Rows[2].Value.toDouble(), 80.0);
        QCOMPARE(grid.Rows[11].Name, QStringLiteral("декабрь"));
        // Slots past the given three hold null, and their months are listed all the same.
        QVERIFY(grid.Rows[11].Value.isNull());
        const clsProcessing_Rows cleared = Processing_Rows(Card({"потери=65", "очистка=70"}, 100.0, false));
        QCOMPARE(Rows(cleared), QStringList({"потери=65", "очистка=70"}));
    }

    void Adding_data()
    {
        QTest::addColumn<QStringList>("variants");
        QTest::addColumn<QStringList>("changes");
        // Out is 80, so slot 1 takes 80 under the name "потери" and the new variant goes to slot 2
        // with 100. Out itself is not among the changes.
        QTest::newRow("the first add: the standard value becomes 'потери'")
            << QStringList() << QStringList{"Список1=потери", "Потери1=80", "Список2=очистка", "Потери2=100"};
        QTest::newRow("after two variants")
            << QStringList{"потери=80", "очистка=100"} << QStringList{"Список3=очистка", "Потери3=100"};
        QTest::newRow("the twelfth")
            << QStringList(11, "в=50") << QStringList{"Список12=очистка", "Потери12=100"};
        // Slot 2 has no name but holds 55. The last named slot is 3, so the new variant takes slot
        // 4 and the 55 is not overwritten.
        QTest::newRow("a gap: after the last variant, not over it")
            << QStringList{"а=10", "=55", "б=30"} << QStringList{"Список4=очистка", "Потери4=100"};
        // Slot 12 is named, so nothing is free after the last variant; the first unnamed slot, 2,
        // is used instead.
        QTest::newRow("the last slot used: into the first gap")
            << QStringList{"а=10", "", "", "б=30", "в=40", "г=50", "д=60", "е=70", "ж=80", "з=90", "и=95", "к=99"}
            << QStringList{"Список2=очистка", "Потери2=100"};
    }
    void Adding()
    {
        QFETCH(QStringList, variants);
        QFETCH(QStringList, changes);
        QCOMPARE(Texts(Processing_Add(Card(variants, 80.0))), changes);
    }

    void Deleting_data()
    {
        QTest::addColumn<QStringList>("variants");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("changes");
        // The row counts from 1. When a single variant would remain, the list is dissolved: its
        // value, 95, goes to Out and both names are cleared, while the losses stay in the record.
        QTest::newRow("two variants, the first: the standard takes the second's value")
            << QStringList{"потери=80", "очистка=95"} << 1 << QStringList{"Out=95", "Список1=", "Список2="};
        QTest::newRow("two variants, the second: the standard takes the first's value")
            << QStringList{"потери=80", "очистка=95"} << 2 << QStringList{"Out=80", "Список1=", "Список2="};
        QTest::newRow("three, the second: the third moves up")
            << QStringList{"а=10", "б=20", "в=30"} << 2 << QStringList{"Список2=в", "Потери2=30", "Список3="};
        QTest::newRow("three, the last: only its name goes")
            << QStringList{"а=10", "б=20", "в=30"} << 3 << QStringList{"Список3="};
        // Row 2 is "б" in slot 3, since the unnamed slot is not counted. The survivor gives
        // Out=10, and only the named slots 1 and 3 are cleared.
        QTest::newRow("a gap, two variants, the second: the gap stays")
            << QStringList{"а=10", "=55", "б=30"} << 2 << QStringList{"Out=10", "Список1=", "Список3="};
        // The named slots are 1, 3 and 5. Slot 1 takes slot 3's pair, slot 3 takes slot 5's, and
        // slot 5 loses its name; the 44 in slot 4 is untouched.
        QTest::newRow("gaps, three variants, the first: each moves into the slot above it")
            << QStringList{"а=10", "", "б=30", "=44", "в=50"} << 1
            << QStringList{"Список1=б", "Потери1=30", "Список3=в", "Потери3=50", "Список5="};
        QTest::newRow("four, the first")
            << QStringList{"а=10", "б=20", "в=30", "г=40"} << 1
            << QStringList{"Список1=б", "Потери1=20", "Список2=в", "Потери2=30", "Список3=г", "Потери3=40", "Список4="};
    }
    void Deleting()
    {
        QFETCH(QStringList, variants);
        QFETCH(int, row);
        QFETCH(QStringList, changes);
        QCOMPARE(Texts(Processing_Delete(Card(variants), row)), changes);
    }

    // Deleting the second of three variants leaves a gap-free list of two.
    void Deleting_Keeps_The_List_Whole()
    {
        clsProduct_Card card = Card({"а=10", "б=20", "в=30"});
        for (const auto& [field, value] : Processing_Delete(card, 2)) {
            // Both "Список" and "Потери" have six letters, so the slot number starts at index 6.
            // "Out" would not fit this, but it changes only when one variant remains, and here two
            // do.
            const int n = field.mid(6).toInt();
            if (field.startsWith(QStringLiteral("Список")))
                card.Variants[n - 1] = value.toString();
            else
                card.Losses[n - 1] = value;
        }
        QCOMPARE(Rows(Processing_Rows(card)), QStringList({"а=10", "в=30"}));
        // Deleting cleared the third name alone, so its old loss is still stored, and the unnamed
        // slot is not listed.
        QCOMPARE(card.Losses[2].toDouble(), 30.0);
    }

    // Rows after a gap keep their slots: a name, a value or the standard is written there.
    void Changes_Past_A_Gap()
    {
        const clsProduct_Card card = Card({"а=10", "=55", "б=30"});
        const clsProcessing_Rows grid = Processing_Rows(card);
        QCOMPARE(Rows(grid), QStringList({"а=10", "б=30"}));
        // The second row stands for slot 3, and that number, not the row's, must end up in the
        // field names below.
        QCOMPARE(grid.Rows[1].Slot, 3);
        QCOMPARE(Texts(Processing_Name(grid, 2, "мойка")), QStringList{"Список3=мойка"});
        QCOMPARE(Texts(Processing_Value(grid, 2, 64.0)), QStringList{"Потери3=64"});
        QCOMPARE(Texts(Processing_Default(card, 2)), QStringList{"Out=30"});
    }

    void Other_Changes()
    {
        const clsProduct_Card card = Card({"а=10", "б=20"});
        QCOMPARE(Texts(Processing_Default(card, 2)), QStringList{"Out=20"});
        const clsProcessing_Rows named = Processing_Rows(card);
        // The apostrophes come back as typed: the change carries the plain text without any
        // quoting.
        QCOMPARE(Texts(Processing_Name(named, 2, "мойка 'ручная'")), QStringList{"Список2=мойка 'ручная'"});
        QCOMPARE(Texts(Processing_Value(named, 2, 64.0)), QStringList{"Потери2=64"});
        // With no variants the single row stands for Out, so its value is written there, and an
        // emptied one as null.
        const clsProcessing_Rows standard = Processing_Rows(Card({}));
        QCOMPARE(Texts(Processing_Value(standard, 1, 80.0)), QStringList{"Out=80"});
        QCOMPARE(Texts(Processing_Value(standard, 1, QVariant())), QStringList{"Out=null"});
        // The month's number is its slot, so March writes "Потери3" although no variant is named.
        const clsProcessing_Rows months = Processing_Rows(Card({}, 100.0, true));
        QCOMPARE(Texts(Processing_Value(months, 3, 85.0)), QStringList{"Потери3=85"});
    }
};

QTEST_GUILESS_MAIN(tstProcessing_Variants)
#include "test_processing_variants.moc"
