/*
 * Checks the model's records and lists: records made on first read, one-based lists with optional
 * text keys, slot arrays and the errors they raise. Qt Test runs the private slots in turn and
 * calls a slot ending in _data first, so its twin runs once per row of that table. The checks
 * build their own objects, except the one for menu dishes, which works on Menu_Dishes outside the
 * test object. Identity is tested by comparing raw pointers from get(), contents by comparing
 * fields. Refusals must arrive as clsError, and where the reason matters its number is compared
 * too.
 */
#include "model/records.h"
#include "model/workspace.h"

#include <QTest>

#include <functional>

class tstRecords : public QObject
{
    Q_OBJECT

private slots:
    void bludo_creates_its_record_once();
    void bludo_record_can_be_replaced();
    void remove_moves_later_items_up_data();
    void remove_moves_later_items_up();
    void empty_keys_store_unkeyed_items();
    void duplicate_key_is_an_error();
    void missing_index_or_key_is_an_error_data();
    void missing_index_or_key_is_an_error();
    void items_are_shared_references();
    void enumeration_follows_list_order();
    void prods_add_fills_figures_in_order();
    void ration_list_creates_its_dishes_on_first_read();
    void base_list_keeps_its_description();
    void menu_dishes_start_with_one_empty_slot();
    void slots_create_entries_on_first_access();
    void errors_are_told_in_russian_data();
    void errors_are_told_in_russian();
};

void tstRecords::bludo_creates_its_record_once()
{
    clsBludo b;
    auto first = b.clsProds();
    QVERIFY(first);
    // Both reads must give the same pointer. If every read made a new record, a value written
    // through one call would be lost to the next.
    QCOMPARE(b.clsProds().get(), first.get());
    QCOMPARE(first->Brutto, 0.0);
    QVERIFY(first->FullName.isEmpty());
    QCOMPARE(first->Form_Num(), 0);
}

void tstRecords::bludo_record_can_be_replaced()
{
    clsBludo b;
    auto p = std::make_shared<clsProds>();
    p->FullName = "Борщ";
    // The same name reads when called without an argument and replaces when given a record.
    b.clsProds(p);
    QCOMPARE(b.clsProds()->FullName, QString("Борщ"));
}

void tstRecords::remove_moves_later_items_up_data()
{
    QTest::addColumn<bool>("by_key");
    QTest::newRow("by position") << false;
    QTest::newRow("by key") << true;
}

void tstRecords::remove_moves_later_items_up()
{
    QFETCH(bool, by_key);
    colBludo list;
    auto a = list.Add("a");
    auto b = list.Add("b");
    auto c = list.Add("c");
    if (by_key)
        list.Remove(QStringLiteral("a"));
    else
        list.Remove(1);
    // Removing "a" shifts "b" from position 2 to 1 and "c" from 3 to 2, and the key "c" has to
    // keep finding its item after the shift.
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Item(1).get(), b.get());
    QCOMPARE(list.Item(2).get(), c.get());
    QCOMPARE(list.Item(QStringLiteral("c")).get(), c.get());
    // The removed key is free again.
    auto again = list.Add("a");
    QCOMPARE(list.Item(3).get(), again.get());
    // The variable a still holds the removed item, so its address cannot be reused and the
    // pointers differ only if Add made a new object.
    QVERIFY(again.get() != a.get());
}

void tstRecords::empty_keys_store_unkeyed_items()
{
    colBludo list;
    auto first = list.Add();
    auto second = list.Add(QString());
    QCOMPARE(list.Count(), 2);
    QVERIFY(first.get() != second.get());
    // An empty key means no key at all: two such items can coexist, and neither can be looked up
    // by it.
    QVERIFY_THROWS_EXCEPTION(clsError, list.Item(QString()));
}

void tstRecords::duplicate_key_is_an_error()
{
    colBaseBlud list;
    list.Add("Борщ", "250", "k1");
    // Written out as try and catch because the error's number is compared. QFAIL returns at once,
    // so a wrongly accepted item ends the test there.
    try {
        list.Add("Щи", "250", "k1");
        QFAIL("a second item under the same key was accepted");
    } catch (const clsError& e) {
        QCOMPARE(e.Number(), Err::Key_Already_Used);
    }
    // The refused Add must leave the list as it was, with the first item still under "k1".
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Item("k1")->NameBlud, QString("Борщ"));
}

void tstRecords::missing_index_or_key_is_an_error_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    // The list under test holds two items, so valid positions are 1 and 2, and both 0 and 3 lie
    // just outside.
    QTest::newRow("index 0") << 0 << QString();
    QTest::newRow("index past the end") << 3 << QString();
    QTest::newRow("negative index") << -1 << QString();
    QTest::newRow("unknown key") << 0 << "zz";
    // Keys are matched by exact case: "a" is stored, "A" is unknown. The index in a row with a key
    // is not used.
    QTest::newRow("key of other case") << 0 << "A";
}

void tstRecords::missing_index_or_key_is_an_error()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    colBludo list;
    list.Add("a");
    list.Add("b");
    if (key.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(clsError, list.Item(index));
        QVERIFY_THROWS_EXCEPTION(clsError, list.Remove(index));
    } else {
        QVERIFY_THROWS_EXCEPTION(clsError, list.Item(key));
        QVERIFY_THROWS_EXCEPTION(clsError, list.Remove(key));
    }
    QCOMPARE(list.Count(), 2);
}

void tstRecords::items_are_shared_references()
{
    colBludo list;
    list.Add();
    // Written through one Item call and read back through another, which works only if both reach
    // the same item and record.
    list.Item(1)->clsProds()->En = 12.5;
    QCOMPARE(list.Item(1)->clsProds()->En, 12.5);
    auto held = list.Item(1);
    list.Remove(1);
    // An item taken out stays valid after the list lets it go.
    QCOMPARE(held->clsProds()->En, 12.5);
}

void tstRecords::enumeration_follows_list_order()
{
    colBaseBlud list;
    list.Add("Щи", "250");
    list.Add("Каша", "200", "x");
    list.Add("Компот", "200");
    QStringList names;
    for (const auto& item : list)
        names << item->NameBlud;
    QCOMPARE(names, QStringList({"Щи", "Каша", "Компот"}));
}

void tstRecords::prods_add_fills_figures_in_order()
{
    colProds list;
    double f[colProds::Figure_Count];
    // Figures are numbered from 1, so a field's expected value is its place in the array: Zola
    // expects 18 because it is filled from f[17], En 31 from f[30].
    for (int i = 0; i < colProds::Figure_Count; ++i)
        f[i] = i + 1;
    auto p = list.Add("Карт.", "Картофель", 101, "200", 7, "nd", f, "k");
    QCOMPARE(p->ShortName, QString("Карт."));
    QCOMPARE(p->FullName, QString("Картофель"));
    QCOMPARE(p->Kod.toDouble(), 101.0);
    QCOMPARE(p->out, QString("200"));
    QCOMPARE(int(p->Num_In_Base), 7);
    QCOMPARE(p->ND, QString("nd"));
    QCOMPARE(p->Brutto, 1.0);
    QCOMPARE(p->Netto, 2.0);
    QCOMPARE(p->SV, 3.0);
    QCOMPARE(p->Zola, 18.0);
    QCOMPARE(p->Fe, 24.0);
    QCOMPARE(p->c, 30.0);
    QCOMPARE(p->En, 31.0);
    QVERIFY(p->ID.isEmpty());
    QCOMPARE(list.Item("k").get(), p.get());
}

void tstRecords::ration_list_creates_its_dishes_on_first_read()
{
    colRation r;
    auto dishes = r.colBludo();
    QVERIFY(dishes);
    QCOMPARE(r.colBludo().get(), dishes.get());
    auto other = std::make_shared<colBludo>();
    r.colBludo(other);
    QCOMPARE(r.colBludo().get(), other.get());

    auto header = std::make_shared<clsBludo>();
    auto ration = r.Add(header, "d1");
    QCOMPARE(ration->clsBludo().get(), header.get());
    // A ration made on its own, without a header passed in, still supplies one.
    QVERIFY(clsRation().clsBludo());
}

void tstRecords::base_list_keeps_its_description()
{
    colBaseBlud list;
    QVERIFY(list.clsHarBase());
    list.clsHarBase()->NameBase = "Первые блюда";
    list.clsHarBase()->Set_Param1(QVariant(5));
    QCOMPARE(list.clsHarBase()->Param1.toInt(), 5);
    auto object = std::make_shared<int>(7);
    list.clsHarBase()->Set_Param1(std::shared_ptr<void>(object));
    // Storing an object must clear the plain value, so the 5 set before may not linger in Param1.
    QVERIFY(!list.clsHarBase()->Param1.isValid());
    QCOMPARE(list.clsHarBase()->Param1_Object.get(), static_cast<void*>(object.get()));
}

void tstRecords::menu_dishes_start_with_one_empty_slot()
{
    // Starting from four slots shows that Create_Menu_Dishes sets the size itself, bringing the
    // upper bound down to 1.
    Menu_Dishes.Resize(4);
    Create_Menu_Dishes();
    QCOMPARE(Menu_Dishes.Upper(), 1);
    QVERIFY(!Menu_Dishes.Has(1));
}

void tstRecords::slots_create_entries_on_first_access()
{
    clsSlots<colBludo> s;
    s.Resize(2);
    // Has must be asked before the slot is read, since reading s(2) creates its entry. Asking
    // alone creates nothing.
    QVERIFY(!s.Has(2));
    auto list = s(2);
    QVERIFY(s.Has(2));
    QCOMPARE(s(2).get(), list.get());
    QVERIFY_THROWS_EXCEPTION(clsError, s(3));
    QVERIFY_THROWS_EXCEPTION(clsError, s(0));
}

using Failing_Call = std::function<void()>;
// Lets QTest keep the calls in a data column, and must stand before the first addColumn and QFETCH
// that use the type.
Q_DECLARE_METATYPE(Failing_Call)

void tstRecords::errors_are_told_in_russian_data()
{
    // The calls are stored as functions, so none of them throws while the table is being built.
    // They run later, inside the try block of the test.
    QTest::addColumn<Failing_Call>("call");
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("position past the end") << Failing_Call([] { colBludo().Item(1); }) << Err::Invalid_Argument
                                           << "Недопустимый вызов процедуры или аргумент";
    QTest::newRow("unknown key") << Failing_Call([] { colBludo().Remove(QStringLiteral("k")); }) << Err::Invalid_Argument
                                 << "Недопустимый вызов процедуры или аргумент";
    QTest::newRow("key used twice") << Failing_Call([] {
        colBludo list;
        list.Add(QStringLiteral("k"));
        list.Add(QStringLiteral("k"));
    }) << Err::Key_Already_Used << "Этот ключ уже связан с элементом коллекции";
    QTest::newRow("slot out of range") << Failing_Call([] {
        // The trailing underscore is needed because Qt defines slots as a macro.
        clsSlots<colBludo> slots_;
        slots_.Resize(1);
        slots_(2);
    }) << Err::Subscript_Out_Of_Range << "Индекс вне допустимого диапазона";
}

void tstRecords::errors_are_told_in_russian()
{
    QFETCH(Failing_Call, call);
    QFETCH(long, number);
    QFETCH(QString, text);
    try {
        call();
        QFAIL("no error");
    } catch (const clsError& e) {
        QCOMPARE(e.Number(), number);
        QCOMPARE(e.Description(), text);
    }
}

// No application object is created, so tests added here must not rely on one. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tstRecords)
#include "test_records.moc"
