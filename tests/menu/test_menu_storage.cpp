/*
 * Checks how a composed menu is stored in the calculation base and read back, against an SQLite
 * file made anew for each test. Helpers fill the global workspace (variants, their dish headers,
 * numbered slots of product lines), the save or read runs on it, and the result is compared as
 * text: the workspace through Workspace_Text, the stored rows through Stored and Stored_Portions.
 * A dish header and its lines are held in separate collections and joined by the slot number in
 * the header's ID, so the workspace has to be reset before dishes are added. Message sinks supply
 * the answers to the save's questions and record what was asked.
 */
#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "model/status_line.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "shell/start_up.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QGuiApplication>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

// One product line in a form that test data can spell out. Add_Dish copies the fields one for one
// into a new line of the dish's slot; the tests fill them by position, so the order of the fields
// matters.
struct Line_Spec
{
    // Digits as text. Workspace_Text passes it through toLongLong, so text that is no number would
    // show as 0 and two such codes would look alike.
    QString Kod;
    QString FullName;
    QString ShortName;
    double Brutto;
    double Netto;
    // The line's cost. It comes back from the base in the Price column, so 3.75 here is expected
    // as 3.75 there.
    double En;
};

// One dish with its lines, again filled by position. Part of it ends up in the header and part is
// repeated in the lines, as Add_Dish shows.
struct Dish_Spec
{
    // Counted from 1, like the indexes of Variant_Dishes.
    int Variant;
    // Goes to the lines and not to the header, so a dish without lines carries no base name
    // anywhere in the workspace.
    QString Base;
    QString Name;
    // Text as a user types it, with a decimal comma: "150,5" is expected in the base as the number
    // 150.5.
    QString Out;
    // The markup, stored in the Kol column.
    double SV;
    QString Code;
    QList<Line_Spec> Lines;
};

// Brings the global workspace to a known start: the named variants numbered from "1", an empty
// dish list for each, and a single empty slot. Add_Dish and Slots_Sound both count on that one
// free slot being there.
void Reset_Workspace(const QStringList& names)
{
    Menu_Variants.clear();
    for (int j = 1; j <= names.size(); ++j)
        Menu_Variants.push_back({names[j - 1], QString::number(j)});
    // Emptied before it is sized, so that no dish of an earlier composition stays behind under the
    // same variant number.
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(int(names.size()));
    Create_Menu_Dishes();
}

// Adds a dish the way composing does: the free slot 1 first, then a new last slot.
void Add_Dish(const Dish_Spec& d)
{
    // Slot 1 counts as free while it is the sole slot and has no lines. The check looks at lines,
    // not at headers, so a dish without lines has to be added after one that has some. Three
    // dishes with lines get slots 1, 2 and 3.
    int slot = 1;
    if (Menu_Dishes.Upper() > 1 || Menu_Dishes(1)->Count() > 0) {
        Menu_Dishes.Resize(Menu_Dishes.Upper() + 1);
        slot = Menu_Dishes.Upper();
    }
    const auto header = Variant_Dishes(d.Variant)->colBludo()->Add()->clsProds();
    header->FullName = d.Name;
    header->ShortName = d.Name;
    header->out = d.Out;
    header->SV = d.SV;
    header->ID_Price = d.Code;
    // This number, kept as text, is the one link from the header to its lines; Workspace_Text and
    // Slots_Sound both follow it.
    header->ID = QString::number(slot);
    for (const Line_Spec& l : d.Lines) {
        const auto line = Menu_Dishes(slot)->Add()->clsProds();
        line->Kod = l.Kod;
        line->FullName = l.FullName;
        line->ShortName = l.ShortName;
        line->Brutto = l.Brutto;
        line->Netto = l.Netto;
        line->En = l.En;
        // The lines repeat the dish's name, output and base. The base name is found nowhere else,
        // so the save can take BaseName from the lines alone.
        line->NameND = d.Name;
        line->out = d.Out;
        line->ID = d.Base;
    }
}

// Seventeen significant digits tell any two different doubles apart, so a price that changed in
// its last bit on the way through the base fails the comparison. The price of 1.1 would print as
// 1.1000000000000001; expected texts written by hand therefore use values that are exact in
// binary, such as 1.5 or 80.25.
QString Num(double v) { return QString::number(v, 'g', 17); }

// The workspace as text, slots left out: variants, their dishes in order, each with its lines.
QStringList Workspace_Text()
{
    // Leaving the slot numbers out lets a composed menu and the same menu read back compare equal
    // even if their dishes were given different slots. Slots_Sound checks the numbering
    // separately.
    QStringList text;
    for (std::size_t j = 1; j <= Menu_Variants.size(); ++j) {
        text << QStringLiteral("variant %1 %2").arg(Menu_Variants[j - 1].Number, Menu_Variants[j - 1].Name);
        // A variant with no entry in Variant_Dishes still shows its own line, so a lost dish list
        // differs from a lost variant.
        if (!Variant_Dishes.Has(int(j)))
            continue;
        for (const auto& dish : *Variant_Dishes(int(j))->colBludo()) {
            const auto h = dish->clsProds();
            text << QStringLiteral("  dish %1|%2|%3|%4|%5").arg(h->FullName, h->ShortName, h->out, Num(h->SV), h->ID_Price);
            const int slot = h->ID.toInt();
            // A header that names a slot which does not exist is listed without lines instead of
            // reaching outside the slots.
            if (!Menu_Dishes.Has(slot))
                continue;
            for (const auto& entry : *Menu_Dishes(slot)) {
                const auto l = entry->clsProds();
                // The code is turned into a number and back, so that differences in how the text
                // was written, such as a leading zero, do not count.
                text << QStringLiteral("    line %1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(QString::number(l->Kod.toLongLong()), l->FullName, l->ShortName, Num(l->Brutto),
                                 Num(l->Netto), l->NameND, l->out, l->ID, Num(l->En));
            }
        }
    }
    return text;
}

// Every dish header names its own slot, and the slots are 1..S without gaps.
bool Slots_Sound()
{
    // Collects the slot numbers named by the headers, sorts them and expects number i + 1 at index
    // i. A gap and a shared slot both fail: 1, 2, 2 breaks at index 2, where 3 is expected.
    QList<int> named;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& dish : *Variant_Dishes(j)->colBludo())
            named << dish->clsProds()->ID.toInt();
    }
    std::sort(named.begin(), named.end());
    for (int i = 0; i < named.size(); ++i)
        if (named[i] != i + 1)
            return false;
    // No slot may be left over without a header either. The exception is a workspace without
    // dishes, which keeps its one free slot.
    return named.isEmpty() ? Menu_Dishes.Upper() == 1 : Menu_Dishes.Upper() == named.size();
}

}

// Lets QFETCH carry lists of dishes as a column of test data. The macro specialises a Qt template
// and has to stand at global scope, which is why the unnamed namespace is closed before it and
// opened again after it.
Q_DECLARE_METATYPE(Dish_Spec)

namespace {

// Names[j] belongs to variant j + 1: the list counts from 0, the workspace from 1.
const QStringList Names = {"Основное меню", "Диетическое меню", "Банкетное меню"};

// Makes lines whose values can be told apart by seed and position. Lines(2, 1) gives the codes 11
// and 12, gross 10.5 and 21, net 9.25 and 18.5, and costs 2.1 and 3.2. Codes of neighbouring seeds
// stay distinct up to nine lines; with more they run into the next seed's range.
QList<Line_Spec> Lines(int count, int seed)
{
    QList<Line_Spec> lines;
    for (int i = 1; i <= count; ++i)
        lines << Line_Spec{QString::number(seed * 10 + i), QStringLiteral("Продукт %1-%2").arg(seed).arg(i),
                           QStringLiteral("Пр %1-%2").arg(seed).arg(i), 10.5 * i, 9.25 * i, 1.1 * i + seed};
    return lines;
}

// One dish in each of the three variants; `seed` tells one composition from another.
void Compose_Three(int seed)
{
    // Seed 2 gives variant 3 the dish "Блюдо 2-3" with the codes 231 and 232. Two lines to a dish
    // mean two stored rows to a variant, which the tests count on.
    Reset_Workspace(Names);
    for (int j = 1; j <= 3; ++j)
        Add_Dish({j, "База 1", QStringLiteral("Блюдо %1-%2").arg(seed).arg(j), "200", 5, "", Lines(2, seed * 10 + j)});
}

// A message sink that also notes whether the busy pointer showed while a box was up.
class clsPointer_Messages : public clsTest_Messages
{
public:
    // Looks at the pointer before the box is handled, which is the state a user would see with the
    // question on the screen.
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
    {
        if (QGuiApplication::overrideCursor())
            Pointer_Over_Box = true;
        return clsTest_Messages::Msg_Box(text, buttons, icon, title);
    }
    // Set by the first offending box and not taken back afterwards, so one check at the end covers
    // the boxes of several saves. Clear of the base class does not touch it.
    bool Pointer_Over_Box = false;
};

// Another workstation's save, made while the first question is on the screen.
class clsMeanwhile_Messages : public clsPointer_Messages
{
public:
    // The recorded boxes are still empty when the first question arrives, because the base class
    // is called last. That makes Meanwhile run once, before the first answer is given.
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
    {
        if (Boxes.isEmpty() && Meanwhile)
            Meanwhile();
        return clsPointer_Messages::Msg_Box(text, buttons, icon, title);
    }
    // What the other workstation does. Left unset, the sink behaves like its base class.
    std::function<void()> Meanwhile;
};

}

// Gives each test its own bases and runs the program's save and read against them. Results are
// read from the file directly as well, so that a fault shared by saving and reading would not hide
// itself in a round trip.
class tstMenu_Storage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<clsTest_Bases> m_Bases;
    // Path of the calculation base, for helpers that read or write the file without the program's
    // connection.
    QString m_Calc;
    // Day and month of one digit each, so the leading zeros of the stored date text matter in
    // nearly all comparisons.
    const QDate m_Date{2024, 3, 5};

    // Makes new bases and points the program at them. The root folder is set before the list of
    // bases is built and the connection made, as both have to refer to the new files. With false,
    // the menu table is made without the Code_Dish column.
    void Open_Bases(bool with_code_dish = true)
    {
        m_Bases = std::make_unique<clsTest_Bases>(with_code_dish);
        // Called from init, a failed check here makes Qt Test skip the test function.
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        Bases_Dir = m_Bases->Root();
        m_Calc = m_Bases->File_Path(Calc_Base_File_Name());
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
    }

    // Stored rows of the menu table, one text per row in stored order.
    QStringList Stored(const QString& variant = {}) const
    {
        // An empty argument returns the rows of all variants. The stored order is part of what is
        // compared, as reading restores the order of variants and dishes from it.
        QStringList rows;
        for (const QVariantMap& r : Read_Table(m_Calc, Menu_Table_Name())) {
            if (!variant.isEmpty() && r.value("NameMenu").toString() != variant)
                continue;
            // The first arg call fills %1 to %9 and the second the remaining %10 to %14. A null
            // dish code is written as <null>, so that it cannot pass for an empty one.
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14")
                        .arg(r.value("Date").toString(), r.value("ID_Real").toString(), r.value("NameMenu").toString(),
                             r.value("BaseName").toString(), r.value("NameBl").toString(),
                             r.value("Code_Dish").isNull() ? "<null>" : r.value("Code_Dish").toString(),
                             Num(r.value("Out").toDouble()), Num(r.value("Kol").toDouble()),
                             r.value("KodProd").toString())
                        .arg(Num(r.value("Price").toDouble()), Num(r.value("Brutto").toDouble()),
                             Num(r.value("Netto").toDouble()), r.value("SN").toString(), r.value("FN").toString());
        }
        return rows;
    }

    // Runs SQL on a connection of its own, for changes the program would not make itself, such as
    // a refusing trigger or a dropped table.
    void Run_Sql(const char* sql) const
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_Calc.toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it, and the result is checked after
        // the connection is closed: a failing QVERIFY2 returns at once and would leave the file
        // open.
        const QString text = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
    }

    // Rows written as the menu table holds them (sale point, date, variant, base, dish, code,
    // output, markup, product).
    void Insert_Rows(const QList<QVariantList>& rows, bool with_code_dish = true) const
    {
        // Writes rows past the save, so that reading can be tested on contents the save would not
        // produce. Rows go in in the order given, and the tests of reading order depend on it.
        clsBase_Writer writer;
        QVERIFY2(writer.Open(m_Calc), qPrintable(writer.Error()));
        QStringList columns = {"ID_Real", "Date", "NameMenu", "BaseName", "NameBl", "Code_Dish", "Out", "Kol",
                               "KodProd", "Price", "Brutto", "Netto", "SN", "FN"};
        // Index 5 is Code_Dish in the list of columns and in each row. Both have to lose it
        // together, or the later values would slide into the wrong columns; callers pass fourteen
        // values in either case.
        if (!with_code_dish)
            columns.removeAt(5);
        for (QVariantList r : rows) {
            if (!with_code_dish)
                r.removeAt(5);
            QVERIFY2(writer.Insert(Menu_Table_Name(), columns, r) >= 0, qPrintable(writer.Error()));
        }
        QVERIFY2(writer.Commit(), qPrintable(writer.Error()));
    }

    // Reads as if the first entry of the window's list were chosen: index 0, with the entry's text
    // equal to the typed one. Read_Nothing calls Read_Menu itself in order to vary the index.
    Read_Menu_Result Read(const QString& date_text, qlonglong kod_real)
    {
        return Read_Menu({date_text, 0, date_text, kod_real});
    }

private slots:
    void initTestCase()
    {
        // The test data write outputs with a decimal comma, so the locale is set once before the
        // tests convert numbers.
        Use_Russian_Locale();
        Set_Default_Base_Names();
        Data_Subdir = QStringLiteral("DB");
    }
    // A fresh set for each test: counts such as "two rows stored" hold because nothing is left
    // from the test before.
    void init() { Open_Bases(); }
    void cleanup()
    {
        // The list of bases is set anew first, while the files it was connected to still exist.
        // Menu_From_Before_Dish_Codes calls this function itself to change to other bases in
        // mid-test.
        Init_Base_List();
        m_Bases.reset();
    }

    void Date_Text_Has_Two_Digit_Day_And_Month()
    {
        // The same text is stored in the Date column and looked up there, so a date written as
        // 5.3.2024 would not find its rows.
        QCOMPARE(Menu_Date_Text(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
        QCOMPARE(Menu_Date_Text(QDate(1999, 12, 31)), QStringLiteral("31.12.1999"));
    }

    // Each variant is stored on its own: the answers decide which of the old ones are replaced.
    void Save_Variants_data()
    {
        QTest::addColumn<bool>("stored_before");
        QTest::addColumn<int>("empty_variant");
        QTest::addColumn<QList<int>>("answers");   // 1 Yes, 0 No, one per question
        QTest::addColumn<QStringList>("expected"); // per variant: "new", "old" or "none"
        QTest::addColumn<QString>("status");       // the status line after the save

        QTest::newRow("first save asks nothing") << false << 0 << QList<int>{} << QStringList{"new", "new", "new"}
                                                 << "Меню на 05.03.2024 сохранено: 3 варианта, 3 блюда";
        QTest::newRow("saving twice with Yes") << true << 0 << QList<int>{1, 1, 1} << QStringList{"new", "new", "new"}
                                               << "Меню на 05.03.2024 сохранено: 3 варианта, 3 блюда";
        // The status counts what was written and not what the workspace holds: of three variants
        // with a dish each, two were replaced.
        QTest::newRow("No for one variant") << true << 0 << QList<int>{1, 0, 1} << QStringList{"new", "old", "new"}
                                            << "Меню на 05.03.2024 сохранено: 2 варианта, 2 блюда";
        QTest::newRow("No for all") << true << 0 << QList<int>{0, 0, 0} << QStringList{"old", "old", "old"}
                                    << "Меню на 05.03.2024 не сохранено";
        // An empty variant is passed over without a box.
        QTest::newRow("a variant without dishes") << false << 2 << QList<int>{} << QStringList{"new", "none", "new"}
                                                  << "Меню на 05.03.2024 сохранено: 2 варианта, 2 блюда";
        // Two answers suffice, since the emptied variant is not asked about. Emptying a variant in
        // the workspace is no request to delete what is stored under its name.
        QTest::newRow("emptied variant keeps its old rows")
            << true << 2 << QList<int>{1, 1} << QStringList{"new", "old", "new"}
            << "Меню на 05.03.2024 сохранено: 2 варианта, 2 блюда";
    }
    void Save_Variants()
    {
        QFETCH(bool, stored_before);
        QFETCH(int, empty_variant);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, expected);
        QFETCH(QString, status);

        clsPointer_Messages messages;
        // The rows of each variant after the first save. A refused or passed-over variant must
        // match them exactly.
        QStringList old_rows[3];
        if (stored_before) {
            Compose_Three(1);
            Save_Menu(m_Date, 7);
            for (int j = 0; j < 3; ++j)
                old_rows[j] = Stored(Names[j]);
            // Drops what the first save recorded, so that the texts compared below come from the
            // second save alone.
            messages.Clear();
        }
        Compose_Three(2);
        // Replaces the dish list and leaves the lines in their slot, so the save has to go by the
        // headers to see that the variant is empty.
        if (empty_variant)
            Variant_Dishes(empty_variant)->colBludo(std::make_shared<colBludo>());
        // Taken just before the save, which may read the workspace but not change it, whatever the
        // answers are.
        const QStringList before = Workspace_Text();
        for (int answer : answers)
            messages.Answer(answer ? Msg_Answer::Yes : Msg_Answer::No);
        Save_Menu(m_Date, 7);

        QStringList expected_texts;
        // A question is expected where rows exist and there is something to put in their place:
        // stored before, and not emptied.
        for (int j = 1; j <= 3; ++j)
            if (j != empty_variant && stored_before)
                expected_texts << QStringLiteral("%1 на 05.03.2024\n уже существует в базе.\n Удалить его?").arg(Names[j - 1]);
        QCOMPARE(messages.Texts(), expected_texts);
        for (const auto& box : messages.Boxes) {
            QCOMPARE(box.Buttons, Msg_Buttons::Yes_No);
            QCOMPARE(box.Icon, Msg_Icon::Question);
            QCOMPARE(box.Title, QStringLiteral("Удаление меню"));
        }
        QCOMPARE(Status_Line_Text(), status);
        QVERIFY(!messages.Pointer_Over_Box);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(Workspace_Text(), before);

        for (int j = 0; j < 3; ++j) {
            const QStringList rows = Stored(Names[j]);
            if (expected[j] == "none") {
                QVERIFY(rows.isEmpty());
            } else if (expected[j] == "old") {
                QCOMPARE(rows, old_rows[j]);
            } else {
                // Seed 2 marks the second composition: two rows that both name "Блюдо 2-..." show
                // that the old ones were replaced and not added to.
                QCOMPARE(rows.size(), 2);
                for (const QString& row : rows)
                    QVERIFY2(row.contains(QStringLiteral("Блюдо 2-%1").arg(j + 1)), qPrintable(row));
            }
        }
    }

    // Another workstation stores a variant while the user answers about another one: the save
    // writes nothing, says so and asks again about both; the answers then decide, so the other
    // workstation's menu is never replaced unasked.
    void Stored_Meanwhile_Is_Asked_Again_data()
    {
        QTest::addColumn<int>("second_answer");  // 1 Yes, 0 No, about the variant stored meanwhile
        QTest::addColumn<QString>("second");     // "new" or "other's"
        QTest::newRow("replaced when asked") << 1 << "new";
        QTest::newRow("kept when asked") << 0 << "other's";
    }
    void Stored_Meanwhile_Is_Asked_Again()
    {
        QFETCH(int, second_answer);
        QFETCH(QString, second);
        Compose_Three(1);
        // Stores variant 1 alone, so the save below has one question to ask at first, and variant
        // 2 is still free when it starts.
        QVERIFY(SaveMenuToBase(m_Date, 7, 1));
        Compose_Three(2);
        clsMeanwhile_Messages messages;
        // The row is committed by a separate writer while the question is open. This can succeed
        // only if the save holds no write lock on the file while it waits for an answer.
        messages.Meanwhile = [this] {
            Insert_Rows({{7, "05.03.2024", Names[1], "Супы", "Чужое блюдо", "", 1, 0, 5, 10, 1, 1, "", ""}});
        };
        // One answer for each of the four boxes: the question about variant 1, the notice, variant
        // 1 again, and then variant 2, where the case decides.
        messages.Answer(Msg_Answer::Yes);
        messages.Answer(Msg_Answer::Yes);
        messages.Answer(Msg_Answer::Yes);
        messages.Answer(second_answer ? Msg_Answer::Yes : Msg_Answer::No);
        Save_Menu(m_Date, 7);
        const QString asked = QStringLiteral("%1 на 05.03.2024\n уже существует в базе.\n Удалить его?");
        QCOMPARE(messages.Texts(),
                 QStringList({asked.arg(Names[0]),
                              QStringLiteral("Пока сохранение ждало ответа, на другом рабочем месте сохранено: %1 на 05.03.2024.\n"
                                             "Ответьте на вопросы ещё раз.").arg(Names[1]),
                              asked.arg(Names[0]), asked.arg(Names[1])}));
        QVERIFY(Stored(Names[0]).first().contains(QStringLiteral("Блюдо 2-1")));
        const QStringList rows = Stored(Names[1]);
        QVERIFY2(rows.first().contains(second == "new" ? QStringLiteral("Блюдо 2-2") : QStringLiteral("Чужое блюдо")),
                 qPrintable(rows.first()));
        // Variant 3 was stored by nobody, so it is written without a question in both cases.
        QVERIFY(Stored(Names[2]).first().contains(QStringLiteral("Блюдо 2-3")));
    }

    // The columns of a stored row as the workspace gives them.
    void Save_Writes_The_Columns()
    {
        // Apostrophes in the variant, base, dish and product names would break a statement that
        // pasted them in unquoted.
        Reset_Workspace({"Меню д'Артаньяна"});
        Add_Dish({1, "База О'Нила", "Салат 'Весна'", "150,5", 12.5, "К-17",
                  {{"101", "Огурцы свежие 'грунтовые'", "Огурцы'", 80.25, 64.5, 3.75}, {"102", "Масло", "Мсл", 10, 10, 1.5}}});
        {
            clsTest_Messages first;
            Save_Menu(QDate(2023, 1, 9), 3);
            QVERIFY(first.Boxes.isEmpty());
        }
        // One row to a line. The values of the dish (output 150.5, markup 12.5, code) are repeated
        // in both rows, while code, price, gross, net and the two names differ.
        QCOMPARE(Stored(),
                 QStringList({"09.01.2023|3|Меню д'Артаньяна|База О'Нила|Салат 'Весна'|К-17|150.5|12.5|101|3.75|80.25|64.5|"
                              "Огурцы'|Огурцы свежие 'грунтовые'",
                              "09.01.2023|3|Меню д'Артаньяна|База О'Нила|Салат 'Весна'|К-17|150.5|12.5|102|1.5|10|10|Мсл|"
                              "Масло"}));
        // A name with an apostrophe finds its own rows again.
        clsTest_Messages messages;
        messages.Answer(Msg_Answer::No);
        // No makes the function return false, which tells its caller that this variant was not
        // stored.
        QVERIFY(!SaveMenuToBase(QDate(2023, 1, 9), 3, 1));
        QCOMPARE(messages.Texts(),
                 QStringList{"Меню д'Артаньяна на 09.01.2023\n уже существует в базе.\n Удалить его?"});
    }

    void Dishes_Without_Lines_Are_Not_Stored()
    {
        // The menu table has a row for each product line and none for the dish itself, so a dish
        // without lines has nothing to be written as. The save passes over it and still succeeds
        // with the rest of the variant.
        Reset_Workspace({"Основное меню"});
        Add_Dish({1, "База 1", "Суп", "250", 0, "", Lines(1, 1)});
        Add_Dish({1, "База 1", "Пустое", "100", 0, "", {}});
        // A header naming no slot at all.
        Variant_Dishes(1)->colBludo()->Add()->clsProds()->ID = QStringLiteral("7");
        clsTest_Messages messages;
        QVERIFY(SaveMenuToBase(m_Date, 1, 1));
        const QStringList rows = Stored();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].contains("|Суп|"));
    }

    // An engine error while the last variant is written, after the old rows of all three were
    // deleted: every variant keeps its old rows whole and the pointer comes back.
    void Failed_Save_Keeps_Old_Rows()
    {
        Compose_Three(1);
        {
            clsTest_Messages messages;
            Save_Menu(m_Date, 1);
        }
        const QStringList old_rows = Stored();
        // Makes the engine itself refuse a row with a marked product name, so the error arises in
        // the middle of writing and not in a check beforehand.
        Run_Sql("CREATE TRIGGER refuse BEFORE INSERT ON Menu WHEN NEW.FN = 'сбой' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        Compose_Three(2);
        // Index 90 is the 91st of 100 lines, and the dish comes second in the last variant. Much
        // has been deleted and written by then, and all of it has to be undone.
        auto lines = Lines(100, 5);
        lines[90].FullName = QStringLiteral("сбой");
        Add_Dish({3, "База 2", "Второе", "300", 0, "", lines});
        clsTest_Messages messages;
        QVERIFY(Error_Number([&] { Save_Menu(m_Date, 1); }) != 0);
        // No answers were queued. The save reached the writing all the same, so the sink takes an
        // unanswered question as Yes; other tests here rely on this too.
        QCOMPARE(messages.Boxes.size(), 3);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(Stored(), old_rows);
    }

    // Two variants of one name: the second is asked about as if the first were stored already,
    // and Yes leaves only its rows.
    void Variants_Of_One_Name()
    {
        // The stored rows are found by name, so both variants claim the same ones. The first has
        // one line and the second two: two rows of "Чай" at the end show that the second replaced
        // the first, where three would mean they were mixed.
        Reset_Workspace({"Меню", "Меню"});
        Add_Dish({1, "База 1", "Суп", "250", 0, "", Lines(1, 1)});
        Add_Dish({2, "База 1", "Чай", "200", 0, "", Lines(2, 2)});
        clsTest_Messages messages;
        Save_Menu(m_Date, 1);
        QCOMPARE(messages.Texts(), QStringList{"Меню на 05.03.2024\n уже существует в базе.\n Удалить его?"});
        const QStringList rows = Stored();
        QCOMPARE(rows.size(), 2);
        for (const QString& row : rows)
            QVERIFY2(row.contains("|Чай|"), qPrintable(row));
    }

    // An output that is no number stops the save before anything is asked or changed.
    void Output_That_Is_No_Number_Stops_Before_Asking()
    {
        Compose_Three(1);
        {
            clsTest_Messages messages;
            Save_Menu(m_Date, 1);
        }
        const QStringList old_rows = Stored();
        Compose_Three(2);
        // Set after the composition is complete, in a variant that has stored rows. Without the
        // error a question would have to appear, so the empty list of boxes shows that the outputs
        // are converted first.
        Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->out = QStringLiteral("двести");
        clsTest_Messages messages;
        QCOMPARE(Error_Number([&] { SaveMenuToBase(m_Date, 1, 1); }), Err::Type_Mismatch);
        QVERIFY(messages.Boxes.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(Stored(), old_rows);
    }

    void Dates_data()
    {
        QTest::addColumn<QList<QVariantList>>("pairs");   // (date, sale point) per row
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing stored") << QList<QVariantList>{} << QStringList{};
        QTest::newRow("one date of many rows") << QList<QVariantList>{{"05.03.2024", 1}, {"05.03.2024", 1}}
                                               << QStringList{"05.03.2024"};
        // Sorted as text, 01.02.2024 would come first; as a date it is the latest and comes last.
        QTest::newRow("by real date, newest last")
            << QList<QVariantList>{{"02.01.2024", 1}, {"15.12.2023", 1}, {"01.02.2024", 1}, {"31.01.2024", 1}}
            << QStringList{"15.12.2023", "02.01.2024", "31.01.2024", "01.02.2024"};
        // Four rows give three entries: the repeated pair of 02.01.2024 and sale point 2 is
        // merged, while the same date at sale point 1 keeps an entry of its own.
        QTest::newRow("a date once per sale point")
            << QList<QVariantList>{{"02.01.2024", 2}, {"01.01.2024", 1}, {"02.01.2024", 1}, {"02.01.2024", 2}}
            << QStringList{"01.01.2024", "02.01.2024", "02.01.2024"};
    }
    void Dates()
    {
        QFETCH(QList<QVariantList>, pairs);
        QFETCH(QStringList, expected);
        QList<QVariantList> rows;
        // The pairs have the date first, the table row the sale point first, hence the swapped
        // indexes. The other values do not matter to the list of dates.
        for (const QVariantList& p : pairs)
            rows << QVariantList{p[1], p[0], "Основное меню", "База", "Суп", "", 200.0, 0.0, 1, 1.0, 1.0, 1.0, "с", "с"};
        Insert_Rows(rows);
        QCOMPARE(Load_Menu_Dates(), expected);
    }

    void Variant_Number_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << "Диетическое меню" << 2;
        QTest::newRow("other letter case") << "БАНКЕТНОЕ меню" << 3;
        // Matches variants 1 and 4 when letter case is ignored; the lower number is returned.
        QTest::newRow("first of equal names") << "основное МЕНЮ" << 1;
        // Variants count from 1, and an unknown name gives -1, not 0.
        QTest::newRow("none") << "Детское меню" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void Variant_Number()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        Reset_Workspace({"Основное меню", "Диетическое меню", "Банкетное меню", "Основное Меню"});
        QCOMPARE(GetIDMenuGromName(name), expected);
    }

    // Save, forget, read: the same variants, dishes, prices and markups.
    void Round_Trip_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<Dish_Spec>>("dishes");

        QTest::newRow("three variants")
            << Names
            << QList<Dish_Spec>{{1, "База 1", "Борщ", "250", 0, "Б-1", Lines(3, 1)},
                                {1, "База 1", "Котлета", "100", 15, "", Lines(2, 2)},
                                {1, "База 2", "Компот", "200", 7.25, "К-3", Lines(1, 3)},
                                {2, "База 1", "Каша", "150,5", 0, "", Lines(4, 4)},
                                {3, "База 2", "Торт", "1200", 33.3, "Т", Lines(2, 5)}};
        QTest::newRow("apostrophes in names")
            << QStringList{"Меню д'Артаньяна"}
            << QList<Dish_Spec>{{1, "База О'Нила", "Салат 'Весна'", "120", 10, "'1'",
                                 {{"5", "Лук 'репка'", "Лук'", 12, 10, 0.5}}}};
        // The dish name and all its other values agree, so the base name alone keeps the two
        // apart.
        QTest::newRow("same name in two bases")
            << QStringList{"Основное меню"}
            << QList<Dish_Spec>{{1, "База 1", "Суп", "250", 0, "", Lines(2, 1)},
                                {1, "База 2", "Суп", "250", 0, "", Lines(3, 2)}};
        // The second, third and fourth dishes each differ from the first in one value: output 300,
        // markup 10, code "С-2". Their line counts differ too, so lines given to the wrong dish
        // would show.
        QTest::newRow("same name in one base, other output, markup or code")
            << QStringList{"Основное меню"}
            << QList<Dish_Spec>{{1, "База 1", "Суп", "250", 0, "", Lines(2, 1)},
                                {1, "База 1", "Суп", "300", 0, "", Lines(3, 2)},
                                {1, "База 1", "Суп", "250", 10, "", Lines(1, 3)},
                                {1, "База 1", "Суп", "250", 0, "С-2", Lines(2, 4)}};
        // Each comes back with its own lines, its cost not doubled.
        QTest::newRow("the same dish twice in one variant")
            << QStringList{"Основное меню"}
            << QList<Dish_Spec>{{1, "База 1", "Суп", "250", 0, "С-1", Lines(2, 1)},
                                {1, "База 1", "Чай", "200", 0, "", Lines(1, 2)},
                                {1, "База 1", "Суп", "250", 0, "С-1", Lines(2, 1)}};
        // After reading, variant 3 has moved up to number 2, because the empty one was not stored.
        QTest::newRow("a variant in the middle without dishes")
            << Names
            << QList<Dish_Spec>{{1, "База 1", "Суп", "250", 0, "", Lines(2, 1)},
                                {3, "База 1", "Чай", "200", 0, "", Lines(1, 2)}};
    }
    void Round_Trip()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<Dish_Spec>, dishes);
        Reset_Workspace(names);
        for (const Dish_Spec& d : dishes)
            Add_Dish(d);
        clsTest_Messages messages;
        Save_Menu(m_Date, 4);

        // A variant without dishes is not stored, so it does not come back.
        QStringList stored_names;
        for (int j = 1; j <= names.size(); ++j)
            if (Variant_Dishes(j)->colBludo()->Count() > 0)
                stored_names << names[j - 1];
        // The expected text is made by composing the menu again with the stored variants alone.
        // Each dish's variant is renumbered by its name: with variant 2 left out, indexOf gives 1
        // for the third name, and the dish goes to variant 2.
        Reset_Workspace(stored_names);
        for (const Dish_Spec& d : dishes)
            Add_Dish({int(stored_names.indexOf(names[d.Variant - 1])) + 1, d.Base, d.Name, d.Out, d.SV, d.Code, d.Lines});
        const QStringList expected = Workspace_Text();

        // Unrelated contents, so that a reading which added to the workspace instead of replacing
        // it would leave this dish in the text.
        Reset_Workspace({"Что-то другое"});
        Add_Dish({1, "База 9", "Лишнее", "1", 0, "", Lines(1, 9)});
        messages.Clear();
        const Read_Menu_Result result = Read(QStringLiteral("05.03.2024"), 4);
        QVERIFY(result.Replaced);
        QCOMPARE(result.Date, m_Date);
        QCOMPARE(result.Read_Menu_Names, stored_names);
        QCOMPARE(Workspace_Text(), expected);
        QVERIFY(Slots_Sound());
        QVERIFY(messages.Boxes.isEmpty());
    }

    // Cases of reading that leave the workspace as it was.
    void Read_Nothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<qlonglong>("kod_real");
        QTest::addColumn<QStringList>("names");   // the window's new Read_Menu_Names

        // The one stored row belongs to sale point 2, and this asks for sale point 1. A valid date
        // without rows gives a list of one empty name, unlike the last three cases, which stop
        // before looking anything up and give an empty list.
        QTest::newRow("a date of another sale point") << "05.03.2024" << 0 << 1LL << QStringList{QString()};
        QTest::newRow("a date with nothing stored") << "06.03.2024" << 0 << 2LL << QStringList{QString()};
        // Date and sale point do match the stored row here, so the index of -1 alone prevents the
        // reading.
        QTest::newRow("no entry chosen") << "05.03.2024" << -1 << 2LL << QStringList{};
        QTest::newRow("empty text") << "" << 0 << 2LL << QStringList{};
        QTest::newRow("no date") << "вчера" << 0 << 2LL << QStringList{};
    }
    void Read_Nothing()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(qlonglong, kod_real);
        QFETCH(QStringList, names);
        Insert_Rows({{2, "05.03.2024", "Основное меню", "База", "Суп", "", 200.0, 0.0, 1, 1.0, 1.0, 1.0, "с", "с"}});
        Compose_Three(1);
        const QStringList before = Workspace_Text();
        const Read_Menu_Result result = Read_Menu({text, index, text, kod_real});
        QVERIFY(!result.Replaced);
        QCOMPARE(result.Read_Menu_Names, names);
        QCOMPARE(Workspace_Text(), before);
    }

    // Rows as menus stored before the places of dishes hold them: the dish of a base and name
    // is also told by output, markup and code; dishes that agree in all of them cannot be told
    // apart and read back as one.
    void Read_Stored_Rows_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QStringList>("expected");
        // The values follow the column order of Insert_Rows. The variations below change by index:
        // 2 variant, 3 base, 4 dish, 6 output, 8 product code, 13 product name.
        const QVariantList s1 = {1, "05.03.2024", "Меню", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "Капуста"};
        QVariantList s2 = s1;
        s2[8] = 12;
        s2[13] = "Морковь";
        QVariantList other = s1;
        other[6] = 300.0;
        other[13] = "Свёкла";
        QVariantList tea = s1;
        tea[3] = "Б2";
        tea[4] = "Чай";
        tea[13] = "Чай чёрный";
        QVariantList other_menu = s1;
        other_menu[2] = "Другое";

        // Four rows become one dish with four lines, in stored order.
        QTest::newRow("a dish stored twice without places reads as one")
            << QList<QVariantList>{s1, s2, s1, s2}
            << QStringList{"variant 1 Меню", "  dish Суп|Суп|250|0|", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                           "    line 12|Морковь|к|20|18|Суп|250|Б1|1.5", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                           "    line 12|Морковь|к|20|18|Суп|250|Б1|1.5"};
        // The tea's base comes first because its row does. The last row joins the first soup,
        // though the soup with output 300 stands between them: rows are gathered by what
        // identifies the dish, not by adjacency.
        QTest::newRow("bases by first row, dishes apart by output")
            << QList<QVariantList>{tea, s1, other, s2}
            << QStringList{"variant 1 Меню", "  dish Чай|Чай|250|0|", "    line 11|Чай чёрный|к|20|18|Чай|250|Б2|1.5",
                           "  dish Суп|Суп|250|0|", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                           "    line 12|Морковь|к|20|18|Суп|250|Б1|1.5", "  dish Суп|Суп|300|0|",
                           "    line 11|Свёкла|к|20|18|Суп|300|Б1|1.5"};
        QVariantList upper_menu = other;
        upper_menu[2] = "МЕНЮ";
        QTest::newRow("names apart only by letter case stay apart")
            << QList<QVariantList>{s1, upper_menu}
            << QStringList{"variant 1 Меню", "  dish Суп|Суп|250|0|", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                           "variant 2 МЕНЮ", "  dish Суп|Суп|300|0|", "    line 11|Свёкла|к|20|18|Суп|300|Б1|1.5"};
        QTest::newRow("variants in the order of their first row")
            << QList<QVariantList>{other_menu, s1}
            << QStringList{"variant 1 Другое", "  dish Суп|Суп|250|0|", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                           "variant 2 Меню", "  dish Суп|Суп|250|0|", "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5"};
    }
    void Read_Stored_Rows()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QStringList, expected);
        Insert_Rows(rows);
        // Starts from three variants, so the expected text also shows that the stored variants
        // take the place of the old list.
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Workspace_Text(), expected);
        QVERIFY(Slots_Sound());
    }

    // A menu stored before the dish code column existed: the start-up adds the column and the
    // menu reads with empty codes, then saves and reads again like any other.
    void Menu_From_Before_Dish_Codes()
    {
        // init has already opened bases with the column, so these are put away first and a set
        // without it is opened.
        cleanup();
        Open_Bases(false);
        Insert_Rows({{1, "05.03.2024", "Меню", "Б1", "Суп", "", 250.0, 5.0, 11, 1.5, 20.0, 18.0, "к", "Капуста"},
                     {1, "05.03.2024", "Меню", "Б1", "Суп", "", 250.0, 5.0, 12, 2.5, 30.0, 28.0, "м", "Морковь"}},
                    false);
        // Has to run before the reading, as the start-up does: the column is added to a table that
        // already holds rows.
        Start_UP::Ensure_Menu_Columns();
        QVERIFY(Table_Columns(m_Calc, Menu_Table_Name()).contains("Code_Dish"));
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        const QStringList expected = {"variant 1 Меню", "  dish Суп|Суп|250|5|",
                                      "    line 11|Капуста|к|20|18|Суп|250|Б1|1.5",
                                      "    line 12|Морковь|м|30|28|Суп|250|Б1|2.5"};
        QCOMPARE(Workspace_Text(), expected);

        clsTest_Messages messages;
        Save_Menu(m_Date, 1);
        QCOMPARE(messages.Boxes.size(), 1);
        // The two bars after the dish name show an empty code. A null would appear as <null>.
        QVERIFY(Stored().first().contains("|Суп||250|"));
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Workspace_Text(), expected);
    }

    // Reading one variant into a workspace that already holds dishes adds new slots after them.
    void Read_One_Variant_Into_A_Composed_Menu()
    {
        Insert_Rows({{1, "05.03.2024", "Диетическое меню", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"}});
        Compose_Three(1);
        ReadMenuFromBase(m_Date, 1, QStringLiteral("Диетическое меню"));
        // The three composed dishes hold slots 1 to 3. The dish read is appended to variant 2 as
        // its second and takes slot 4; Slots_Sound then confirms that no slot was shared or
        // skipped.
        QCOMPARE(Variant_Dishes(2)->colBludo()->Count(), 2);
        QCOMPARE(Variant_Dishes(2)->colBludo()->Item(2)->clsProds()->ID, QStringLiteral("4"));
        QVERIFY(Slots_Sound());
    }

    void Names_Of_Stored_Variants()
    {
        Insert_Rows({{1, "05.03.2024", "Б", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"},
                     {1, "05.03.2024", "А", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"},
                     {1, "05.03.2024", "Б", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"},
                     {2, "05.03.2024", "В", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"},
                     {1, "06.03.2024", "Г", "Б1", "Суп", "", 250.0, 0.0, 11, 1.5, 20.0, 18.0, "к", "К"}});
        // In order of first appearance, not of the alphabet, and each name once. "В" belongs to
        // another sale point and "Г" to another date.
        QCOMPARE(MenuReadNames(m_Date, 1), QStringList({"Б", "А"}));
        // Nothing stored gives one empty name rather than an empty list; Read_Nothing expects the
        // same from the window's reading.
        QCOMPARE(MenuReadNames(m_Date, 3), QStringList{QString()});
    }

    // Portions of the variants' dishes, in the workspace's order: "<variant>:<dish>=<portions>".
    static QStringList Portions_Text()
    {
        QStringList text;
        for (int j = 1; j <= int(Menu_Variants.size()); ++j)
            if (Variant_Dishes.Has(j))
                for (const auto& dish : *Variant_Dishes(j)->colBludo())
                    text << QStringLiteral("%1:%2=%3").arg(Menu_Variants[std::size_t(j - 1)].Name, dish->clsProds()->FullName)
                                .arg(dish->clsProds()->Portions);
        return text;
    }

    // The stored portions joined to their menu rows: "<date>|<variant>|<dish>|<product>|<portions>".
    QStringList Stored_Portions() const
    {
        // Joins the two tables in memory by the menu row's ID. A portions row whose menu row is
        // gone meets an empty map and reads like "||||120", so leftovers of a deleted variant fail
        // the comparison.
        QHash<qlonglong, QVariantMap> menu_rows;
        for (const QVariantMap& r : Read_Table(m_Calc, Menu_Table_Name()))
            menu_rows.insert(r.value("ID").toLongLong(), r);
        QStringList rows;
        for (const QVariantMap& p : Read_Table(m_Calc, Menu_Portions_Table_Name())) {
            const QVariantMap m = menu_rows.value(p.value("Menu_ID").toLongLong());
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(m.value("Date").toString(), m.value("NameMenu").toString(), m.value("NameBl").toString(),
                             m.value("FN").toString(), p.value("Portions").toString());
        }
        return rows;
    }

    // Two like dishes of one variant keep their own portions; a dish without any stores none;
    // saving again replaces the old portions; a menu read and saved under another date takes
    // its portions with it.
    void Portions_Stored_And_Read()
    {
        Reset_Workspace(Names);
        Add_Dish({1, "База 1", "Суп", "250", 5, "", Lines(2, 1)});
        Add_Dish({1, "База 1", "Суп", "250", 5, "", Lines(2, 1)});
        Add_Dish({1, "База 1", "Каша", "200", 0, "", Lines(1, 2)});
        Add_Dish({2, "База 1", "Суп", "250", 5, "", Lines(2, 1)});
        const auto dishes = Variant_Dishes(1)->colBludo();
        dishes->Item(1)->clsProds()->Portions = 120;
        dishes->Item(2)->clsProds()->Portions = 80;
        Variant_Dishes(2)->colBludo()->Item(1)->clsProds()->Portions = 100000;
        QCOMPARE(Store_Variants(m_Date, 1, {1, 2}), 2);
        // The count is stored with each row of the dish: three dishes with portions and two lines
        // each give six rows. "Каша" with none adds no row.
        QCOMPARE(Stored_Portions(), QStringList({"05.03.2024|Основное меню|Суп|Продукт 1-1|120",
                                                 "05.03.2024|Основное меню|Суп|Продукт 1-2|120",
                                                 "05.03.2024|Основное меню|Суп|Продукт 1-1|80",
                                                 "05.03.2024|Основное меню|Суп|Продукт 1-2|80",
                                                 "05.03.2024|Диетическое меню|Суп|Продукт 1-1|100000",
                                                 "05.03.2024|Диетическое меню|Суп|Продукт 1-2|100000"}));
        // The first soup reads back as 120 and not 240: the count repeated in its two rows is not
        // summed.
        const QStringList expected = {"Основное меню:Суп=120", "Основное меню:Суп=80", "Основное меню:Каша=0",
                                      "Диетическое меню:Суп=100000"};
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Portions_Text(), expected);

        // Saved again with other portions: the old ones are gone.
        Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->Portions = 0;
        Variant_Dishes(1)->colBludo()->Item(3)->clsProds()->Portions = 7;
        // Variant 1 is deleted and written again, so its rows now follow those of the other
        // variant. The first soup, set to 0, has no portions rows any more, and "Каша" has one
        // with 7.
        QCOMPARE(Store_Variants(m_Date, 1, {1}), 1);
        QCOMPARE(Stored_Portions(), QStringList({"05.03.2024|Диетическое меню|Суп|Продукт 1-1|100000",
                                                 "05.03.2024|Диетическое меню|Суп|Продукт 1-2|100000",
                                                 "05.03.2024|Основное меню|Суп|Продукт 1-1|80",
                                                 "05.03.2024|Основное меню|Суп|Продукт 1-2|80",
                                                 "05.03.2024|Основное меню|Каша|Продукт 2-1|7"}));

        // The menu copied to the next day.
        Reset_Workspace(Names);
        // Read again from the base, the variants now come in stored order, with "Диетическое меню"
        // first; the copy under the next date keeps that order.
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Store_Variants(m_Date.addDays(1), 1, {1, 2}), 2);
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("06.03.2024"), 1).Replaced);
        // The variant stored last comes last.
        QCOMPARE(Portions_Text(), QStringList({"Диетическое меню:Суп=100000", "Основное меню:Суп=0",
                                               "Основное меню:Суп=80", "Основное меню:Каша=7"}));
    }

    // A set made before portions were kept: its menus read with none, and the first save with
    // portions gives it the table.
    void Menu_From_Before_Portions()
    {
        // Takes away the table that the test bases are made with, to get a set without it.
        Run_Sql("DROP TABLE Menu_Portions");
        Insert_Rows({{1, "05.03.2024", "Меню", "Б1", "Суп", "", 250.0, 5.0, 11, 1.5, 20.0, 18.0, "к", "Капуста"}});
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Portions_Text(), QStringList{"Меню:Суп=0"});
        // Reading may treat the missing table as no portions, but must not create it; that is left
        // to the save.
        QVERIFY(!Table_Names(m_Calc).contains(Menu_Portions_Table_Name()));

        Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->Portions = 35;
        QCOMPARE(Store_Variants(m_Date, 1, {1}), 1);
        QCOMPARE(Stored_Portions(), QStringList{"05.03.2024|Меню|Суп|Капуста|35"});
        Reset_Workspace(Names);
        QVERIFY(Read(QStringLiteral("05.03.2024"), 1).Replaced);
        QCOMPARE(Portions_Text(), QStringList{"Меню:Суп=35"});
    }
};

// The tests ask for the override cursor, which needs a QGuiApplication; the variant of this macro
// without a GUI would not create one.
QTEST_MAIN(tstMenu_Storage)
#include "test_menu_storage.moc"
