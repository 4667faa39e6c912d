// The sale-points window on small real bases: listing, renaming, deleting and adding by keys,
// mouse and buttons, the questions and prompts with their exact texts, and what the table
// holds afterwards.

#include "lists_test_bases.h"
#include "support/layout_fault.h"

#include "lists/f_real.h"
#include "data/sale_points_store.h"
#include "model/list_changes.h"
#include "nutrition/nutrition_store.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using Row = std::pair<long long, QVariant>;

// The sale-point table as "ID:name" texts in stored order; a null name shows as "ID:null".
QStringList Stored(const clsLists_Test_Bases& bases)
{
    // The table is read from the base anew on each call, so a check on Stored sees what was
    // written and not what the window still holds. A null name gives "3:null", while an empty name
    // would give "3:" with nothing after the colon, which keeps the two apart.
    QStringList rows;
    for (const QVariantMap& row : bases.Calc_Table(Real_Table))
        rows << QString::number(row.value("ID").toLongLong()) + u':'
                    + (row.value("l1").isNull() ? QStringLiteral("null") : row.value("l1").toString());
    return rows;
}

// Takes the texts from the list widget itself, so it shows what the user sees. A nameless sale
// point reads "(без имени)" here and "null" in Stored, which is why many tests compare both.
QStringList Entries(const fReal& window)
{
    QStringList texts;
    for (int i = 0; i < window.lReal()->count(); ++i)
        texts << window.lReal()->item(i)->text();
    return texts;
}

// A key pressed and released on the list, as the keyboard gives it.
void Release(QWidget* list, Qt::Key key) { QTest::keyClick(list, key); }

}

// Each test builds a base with Make or Three, queues its replies on m_Messages, runs one or more
// commands of the window or the store, and then compares the recorded boxes, the stored table and
// the list. The replies must be queued first, because a command asks its prompt and finishes its
// work before it returns to the test.
class tstF_Real : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Stays empty after init until the test makes its own base, so Stored(*m_Bases) may be called
    // only after Make, Three or the building code in Delete.
    std::unique_ptr<clsLists_Test_Bases> m_Bases;
    // Holds the queued replies and, in Boxes, the prompts and messages in the order they came up:
    // the prompt of a command is entry 0 and a refusal that follows it is entry 1.
    std::unique_ptr<clsTest_Messages> m_Messages;

    // Puts the rows in with the identifiers given, in the order given, and connects the program to
    // the base once it has proved valid. A default QVariant as the name stores a null.
    void Make(const QList<Row>& rows)
    {
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        for (const auto& [id, name] : rows)
            m_Bases->Sale_Point(id, name);
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }

    // The gap between 2 and 5 is useful: list entry 2 is identifier 5, so code that mixes up
    // positions and identifiers fails here. The next identifier expected after these rows is 6.
    void Three() { Make({{1, QStringLiteral("Столовая")}, {2, QStringLiteral("Буфет")}, {5, QStringLiteral("Кафе")}}); }

private slots:
    // Qt Test runs init and cleanup around each data row too, so the rows of one table do not see
    // each other's bases, settings or messages.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
    }
    void cleanup()
    {
        // Released in the reverse order of creation, so that nothing outlives what was set up
        // before it. Windows local to a test are already gone by now.
        m_Messages.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void Opening_data()
    {
        // The type named here must be the very one that QFETCH names in Opening, since Qt Test
        // checks the two against each other when the test runs.
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty table") << QList<Row>{} << QStringList{};
        // The rows go in as 4, 2, 9 and are expected as 2, 4, 9, so the order is that of the
        // identifiers and not of insertion. Identifier 2 has a null name and 9 an empty one that
        // is not null; both show as "(без имени)".
        QTest::newRow("stored order, null and empty names")
            << QList<Row>{{4, QStringLiteral("Буфет")}, {2, QVariant()}, {9, QString(QLatin1String(""))}}
            << QStringList{QStringLiteral("(без имени)"), QStringLiteral("Буфет"), QStringLiteral("(без имени)")};
        QTest::newRow("quotes shown as stored")
            << QList<Row>{{1, QStringLiteral("Кафе \"Д'Артаньян\"")}} << QStringList{QStringLiteral("Кафе \"Д'Артаньян\"")};
    }
    void Opening()
    {
        // The alias Row keeps the comma of std::pair out of the macro: written in full, the
        // preprocessor would take the type for two arguments.
        QFETCH(QList<Row>, rows);
        QFETCH(QStringList, entries);
        Make(rows);
        fReal window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Точки реализации"));
        QCOMPARE(Entries(window), entries);
        // A window that has rows opens with its first entry selected. Other tests lean on this:
        // Add expects entry 0 after a cancelled prompt, and the test of deleting without a
        // selection has to remove it first.
        QCOMPARE(window.Selected_Entry(), entries.isEmpty() ? -1 : 0);
        QVERIFY(m_Messages->Boxes.isEmpty());
        QCOMPARE(window.Add_Button()->text(), QStringLiteral("+"));
        QCOMPARE(window.Add_Button()->toolTip(), QStringLiteral("Добавить новую позицию"));
        QCOMPARE(window.Delete_Button()->text(), QStringLiteral("-"));
        QCOMPARE(window.Delete_Button()->toolTip(), QStringLiteral("Удалить выделенное"));
        // Shown at its design size, the buttons and the list whole and apart.
        window.show();
        // Geometry is final only once the window is on the screen, so the layout check waits for
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The helper gives an empty text when it finds nothing. Comparing it with an empty
        // QString, and not just testing it, makes a failure print the fault that was found.
        QCOMPARE(Layout_Fault(&window), QString());
    }

    // "Школа…" asks the school, the department and the age group of the selected sale point and
    // stores them; emptied, the school is the sale point's name again and the group kept.
    void School()
    {
        // One click asks three questions, so three replies are queued in the order of asking: two
        // typed texts, then a choice. The school is typed with blanks around it and expected
        // without them.
        Three();
        fReal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Layout_Fault(&window), QString());
        // Entry 1 is identifier 2, "Буфет"; the checks below read the school by identifier.
        window.lReal()->setCurrentRow(1);
        m_Messages->Type(QStringLiteral(" МБОУ «СОШ №5» "));
        m_Messages->Type(QStringLiteral("Корпус 1"));
        m_Messages->Choose(0);
        // The spy is set up before the click, as it records just the signals sent after it was
        // made. Three answers are expected to give one signal, not three.
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed);
        QTest::mouseClick(window.School_Button(), Qt::LeftButton);
        QCOMPARE(Read_School(2), (clsSchool{"МБОУ «СОШ №5»", "Корпус 1", Default_Norms().first().Age_Group}));
        // The neighbouring sale point must still have an empty school: the answers belong to the
        // selected one alone.
        QCOMPARE(Read_School(1), clsSchool{});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_Messages->Boxes.size(), 3);
        QCOMPARE(m_Messages->Boxes[0].Text,
                 QStringLiteral("Школа «Буфет» в меню для сайта (пусто — название точки реализации):"));
        // Choose takes positions in this list: 0 stores "7-11 лет", 2 removes the group and 3
        // leaves the group as it was. The rounds below use 3 and then 2, so a change of order here
        // changes their meaning.
        QCOMPARE(m_Messages->Boxes[2].Choices,
                 (QStringList{"7-11 лет", "12 лет и старше", "Без норм", "Оставить"}));

        // Clears the earlier boxes, so that Boxes[0] is again the first prompt of the next click.
        m_Messages->Clear();
        m_Messages->Type(QString());
        m_Messages->Type(QStringLiteral("Корпус 2"));
        m_Messages->Choose(3);
        QTest::mouseClick(window.School_Button(), Qt::LeftButton);
        QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("МБОУ «СОШ №5»"));
        // The school is emptied, the department replaced, and "7-11 лет" remains from the first
        // round because choice 3 was taken.
        QCOMPARE(Read_School(2), (clsSchool{"", "Корпус 2", "7-11 лет"}));
        m_Messages->Clear();
        m_Messages->Type(QString());
        m_Messages->Type(QString());
        m_Messages->Choose(2);
        QTest::mouseClick(window.School_Button(), Qt::LeftButton);
        // With both texts empty and "Без норм" chosen, what is read back equals a default
        // clsSchool, the same as for a sale point that was not given one.
        QCOMPARE(Read_School(2), clsSchool{});
    }

    void Rename_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("entries");
        // The unchanged state, used as the expected result of the rows where nothing may be
        // stored: cancelled, blanks only, and too long.
        const QStringList before{"1:Столовая", "2:Буфет", "5:Кафе"};
        const QStringList shown{"Столовая", "Буфет", "Кафе"};
        QTest::newRow("second") << 1 << QStringLiteral("Буфет №2") << QStringList{"1:Столовая", "2:Буфет №2", "5:Кафе"}
                                << QStringList{"Столовая", "Буфет №2", "Кафе"};
        // Two blanks before and one after are dropped, while the blanks and both kinds of quotes
        // inside the name stay.
        QTest::newRow("quotes kept, blanks around dropped")
            << 2 << QStringLiteral("  Кафе 'Ромашка' \"Люкс\" ") << QStringList{"1:Столовая", "2:Буфет", "5:Кафе 'Ромашка' \"Люкс\""}
            << QStringList{"Столовая", "Буфет", "Кафе 'Ромашка' \"Люкс\""};
        // An empty typed text stands for a cancelled prompt. The next row differs from it: blanks
        // are a name that was given and refused, so a message follows.
        QTest::newRow("cancelled") << 0 << QString() << before << shown;
        QTest::newRow("blanks only") << 0 << QStringLiteral("   ") << before << shown;
        // The text would end a quoted value and start a second statement if it were pasted into
        // SQL. It is expected back character for character, with the other two rows still in the
        // table.
        QTest::newRow("a statement, stored literally")
            << 1 << QStringLiteral("O'Brien\"; DROP TABLE dt010;--")
            << QStringList{"1:Столовая", "2:O'Brien\"; DROP TABLE dt010;--", "5:Кафе"}
            << QStringList{"Столовая", "O'Brien\"; DROP TABLE dt010;--", "Кафе"};
        QTest::newRow("500 characters") << 2 << QString(500, u'я') << QStringList{"1:Столовая", "2:Буфет", "5:" + QString(500, u'я')}
                                        << QStringList{"Столовая", "Буфет", QString(500, u'я')};
        // One character over the limit of 1000 that the message names, so the whole name is
        // refused and not cut short.
        QTest::newRow("1001 characters") << 2 << QString(1001, u'я') << before << shown;
    }
    void Rename()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, entries);
        Three();
        fReal window;
        // Made after the window is open, so that just the signals of the rename are counted.
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed);
        m_Messages->Type(typed);
        window.Rename_Command(entry);
        // A name typed but refused is told; a cancelled prompt is not.
        const bool refused = !typed.isEmpty() && stored == QStringList({"1:Столовая", "2:Буфет", "5:Кафе"});
        // For "   " there are two boxes, the prompt and the refusal. For an empty text there is
        // the prompt alone, and the same holds for a name that was stored.
        QCOMPARE(m_Messages->Boxes.size(), refused ? 2 : 1);
        if (refused) {
            // Two rows are refused, and the trimmed text tells them apart: "   " trims to nothing
            // and gets the message about a missing name, while 1001 letters get the one about the
            // length, with the counted number in brackets.
            QCOMPARE(m_Messages->Boxes[1].Text, typed.trimmed().isEmpty()
                                                    ? QStringLiteral("«Название точки реализации»: наименование не указано.")
                                                    : QStringLiteral("«Название точки реализации»: наименование длиннее 1000 "
                                                                     "знаков (1001)."));
            QCOMPARE(m_Messages->Boxes[1].Icon, Msg_Icon::Exclamation);
            QCOMPARE(m_Messages->Boxes[1].Title, QStringLiteral("Точки реализации"));
        }
        const clsTest_Messages::Box& prompt = m_Messages->Boxes[0];
        QVERIFY(prompt.Is_Prompt);
        QCOMPARE(prompt.Text, QStringLiteral("Введите новое название:"));
        QCOMPARE(prompt.Title, QStringLiteral("Точки реализации"));
        // The prompt offers the present name of the entry, so entry 1 must come with "Буфет".
        QCOMPARE(prompt.Preset, QStringList({"Столовая", "Буфет", "Кафе"})[entry]);
        QCOMPARE(Stored(*m_Bases), stored);
        QCOMPARE(Entries(window), entries);
        const bool unchanged = stored == QStringList({"1:Столовая", "2:Буфет", "5:Кафе"});
        // Other windows are told only when the table has changed: one signal for a stored name,
        // none for a cancelled or refused one.
        QCOMPARE(changed.size(), unchanged ? 0 : 1);
    }

    void Rename_Nameless_Presets_Its_Entry()
    {
        Make({{3, QVariant()}});
        fReal window;
        // No reply is queued on purpose. The prompt is then answered with its own preset, as if
        // the user had pressed Enter at once.
        window.Rename_Command(0);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("(без имени)"));
        // The preset taken unchanged names the sale point so.
        QCOMPARE(Stored(*m_Bases), QStringList{"3:(без имени)"});
    }

    void Rename_By_Mouse_And_Keys_data()
    {
        // The number picks the way the command is given in the test below; all three ways must end
        // in the same stored name.
        QTest::addColumn<int>("how");
        QTest::newRow("double-click") << 0;
        QTest::newRow("F2") << 1;
        QTest::newRow("Enter") << 2;
    }
    void Rename_By_Mouse_And_Keys()
    {
        QFETCH(int, how);
        Three();
        fReal window;
        window.show();
        // The item rectangles used for the mouse depend on the list being laid out, so the window
        // has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget* list = window.lReal();
        // F2 and Enter act on the current entry, so it is moved off the first one, which is
        // selected on opening. The change must then land on identifier 2.
        list->setCurrentRow(1);
        m_Messages->Type(QStringLiteral("Бар"));
        if (how == 0) {
            // visualItemRect is in the coordinates of the viewport, so the mouse events go to the
            // viewport and not to the list around it.
            const QRect rect = list->visualItemRect(list->item(1));
            // A click, then the second press that makes it double, as the mouse gives them.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center(), 1000);
            // The last argument makes Qt Test wait 1000 milliseconds before the press, longer than
            // the usual double-click interval, which keeps the single click before it from
            // counting as part of this double click.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center(), 1000);
        } else {
            Release(list, how == 1 ? Qt::Key_F2 : Qt::Key_Return);
        }
        QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "2:Бар", "5:Кафе"}));
    }

    // The store checks the name again inside its write: another program may have stored it
    // since the window looked. Nothing is written then.
    void Store_Refuses_A_Name_Taken_Meanwhile()
    {
        // No window is used here: the store functions are called directly, so the window's own
        // check cannot catch the name before the store does.
        Three();
        QString description;
        // Error_Number runs the call and hands back the text of the error it raised. " буфет "
        // clashes with "Буфет", so blanks around and case do not matter, and the message gives the
        // stored spelling.
        Error_Number([] { Add_Sale_Point(QStringLiteral(" буфет ")); }, &description);
        QCOMPARE(description, QStringLiteral("Точка реализации 'Буфет' уже есть в списке."));
        // Emptied so that a second call that raised nothing would show as an empty text and not as
        // the first message.
        description.clear();
        Error_Number([] { Rename_Sale_Point(5, QStringLiteral("СТОЛОВАЯ")); }, &description);
        QCOMPARE(description, QStringLiteral("Точка реализации 'Столовая' уже есть в списке."));
        // Its own name in other letters is no repeat.
        QVERIFY(Rename_Sale_Point(1, QStringLiteral("СТОЛОВАЯ")));
        // Just the change of its own name to capitals went through. Neither refused call left a
        // trace: there is no fourth row, and 5 is still "Кафе".
        QCOMPARE(Stored(*m_Bases), QStringList({"1:СТОЛОВАЯ", "2:Буфет", "5:Кафе"}));
    }

    void Rename_Of_A_Row_Gone_Meanwhile()
    {
        Three();
        // The window must be opened before the row is deleted, since the test needs a list that
        // still shows "Буфет".
        fReal window;
        // Another copy of the program deletes "Буфет" while the window shows it.
        QVERIFY(Delete_Sale_Point(2));
        m_Messages->Type(QStringLiteral("Бар"));
        // In the window entry 1 is still identifier 2, but in the table the second row is now 5. A
        // rename that went by position would turn "Кафе" into "Бар".
        window.Rename_Command(1);
        // The prompt still comes up, because the missing row is noticed when the name is to be
        // written. The second box tells the user.
        QCOMPARE(m_Messages->Boxes.size(), 2);
        QCOMPARE(m_Messages->Boxes[1].Text, QStringLiteral("Точки реализации 'Буфет' уже нет в базе."));
        QCOMPARE(m_Messages->Boxes[1].Icon, Msg_Icon::Exclamation);
        QCOMPARE(m_Messages->Boxes[1].Title, QStringLiteral("Точки реализации"));
        // Nothing else was renamed, and the list shows the table as it is.
        QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "5:Кафе"}));
        QCOMPARE(Entries(window), QStringList({"Столовая", "Кафе"}));
    }

    void Delete_data()
    {
        QTest::addColumn<int>("how");     // 0 Delete, 1 Backspace, 2 the "-" button
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("menu_dates");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        // The question for a sale point nothing refers to; the rows further down add the counts of
        // what does.
        const QString plain = QStringLiteral("Удалить - 'Буфет' ?");
        QTest::newRow("Delete, Yes") << 0 << 0 << 0 << true << plain;
        QTest::newRow("Backspace, No") << 1 << 0 << 0 << false << plain;
        QTest::newRow("button, Yes") << 2 << 0 << 0 << true << plain;
        // Two rules and three menu dates. The menus are counted by date, although the test stores
        // two variants for each.
        QTest::newRow("used by rules and menus, Yes")
            << 0 << 2 << 3 << true
            << plain + QStringLiteral("\nНа эту точку реализации ссылаются наценки: 2, сохранённые меню: 3.\n"
                                      "Они останутся в базе без точки реализации.");
        // One kind of reference is enough to bring the addition, and then both counts are named,
        // the zero included.
        QTest::newRow("used by a menu only, No")
            << 2 << 0 << 1 << false
            << plain + QStringLiteral("\nНа эту точку реализации ссылаются наценки: 0, сохранённые меню: 1.\n"
                                      "Они останутся в базе без точки реализации.");
    }
    void Delete()
    {
        QFETCH(int, how);
        QFETCH(int, rules);
        QFETCH(int, menu_dates);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        // Built here and not by Three, so that the rules and menus are in the base before it is
        // checked and connected.
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        for (const auto& [id, name] : QList<Row>{{1, QStringLiteral("Столовая")}, {2, QStringLiteral("Буфет")}, {5, QStringLiteral("Кафе")}})
            m_Bases->Sale_Point(id, name);
        // The second argument is the sale point the rule refers to, so these rules belong to
        // "Буфет".
        for (int r = 1; r <= rules; ++r)
            m_Bases->Markup_Row(r, 2);
        // A rule of another sale point. It must not be counted: with two rules of its own the
        // question says 2, not 3.
        m_Bases->Markup_Row(7, 1);
        // Each date is one stored menu, whatever number of variants and lines it has.
        for (int d = 1; d <= menu_dates; ++d)
            for (const QString& variant : {QStringLiteral("Обед"), QStringLiteral("Ужин")})
                m_Bases->Menu_Row(QStringLiteral("%1.03.2024").arg(d, 2, 10, QLatin1Char('0')), 2, variant);
        // The same goes for a menu of sale point 1 on a date that "Буфет" may have too: a count by
        // date without the sale point would take it in.
        m_Bases->Menu_Row(QStringLiteral("01.03.2024"), 1, QStringLiteral("Обед"));
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
        // Counted before the window opens, to be compared at the end. For the row with 2 rules and
        // 3 dates this test has put in 3 rules and 7 menu rows: 3 dates with 2 variants, and the
        // one of sale point 1.
        const int price_rows = m_Bases->Calc_Table(Price_Table).size();
        const int menu_rows = m_Bases->Calc_Table(Menu_Table).size();

        fReal window;
        window.show();
        window.lReal()->setCurrentRow(1);
        // Queued before the command, as the question is asked and answered inside the key press or
        // the click.
        m_Messages->Answer(yes ? Msg_Answer::Yes : Msg_Answer::No);
        if (how == 2)
            window.Delete_Button()->click();
        else
            Release(window.lReal(), how == 0 ? Qt::Key_Delete : Qt::Key_Backspace);

        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text, question);
        QCOMPARE(m_Messages->Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Question);
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Vorovededor"));
        if (yes) {
            QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "5:Кафе"}));
            QCOMPARE(Entries(window), QStringList({"Столовая", "Кафе"}));
            // After a deletion nothing is selected, so pressing Delete again cannot remove the
            // neighbour that moved up. After "No" the selection stays where it was.
            QCOMPARE(window.Selected_Entry(), -1);
        } else {
            QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "2:Буфет", "5:Кафе"}));
            QCOMPARE(window.Selected_Entry(), 1);
        }
        // The rows that refer to the sale point stay either way.
        QCOMPARE(m_Bases->Calc_Table(Price_Table).size(), price_rows);
        QCOMPARE(m_Bases->Calc_Table(Menu_Table).size(), menu_rows);
    }

    void Delete_Without_Selection_Does_Nothing_data()
    {
        QTest::addColumn<bool>("empty_table");
        QTest::newRow("empty table") << true;
        QTest::newRow("nothing selected") << false;
    }
    void Delete_Without_Selection_Does_Nothing()
    {
        QFETCH(bool, empty_table);
        // With an empty table there is nothing to select; with three rows the selection made on
        // opening is taken away below. Both must end in the same silence.
        if (empty_table)
            Make({});
        else
            Three();
        fReal window;
        window.show();
        // The current entry and the selection are two separate things in a Qt list, so both are
        // cleared.
        window.lReal()->setCurrentRow(-1);
        window.lReal()->clearSelection();
        Release(window.lReal(), Qt::Key_Delete);
        window.Delete_Button()->click();
        QVERIFY(m_Messages->Boxes.isEmpty());
        QCOMPARE(Stored(*m_Bases).size(), empty_table ? 0 : 3);
    }

    void Add_data()
    {
        QTest::addColumn<bool>("by_key");
        QTest::addColumn<QString>("typed");   // null: the preset taken unchanged
        QTest::addColumn<QString>("stored");  // empty: nothing stored
        // The three rows differ in the kind of text: a null QString queues no reply and the preset
        // is taken, a filled one is typed, and an empty one that is not null stands for a
        // cancelled prompt.
        QTest::newRow("Insert, preset unchanged") << true << QString() << QStringLiteral("точка реализации");
        QTest::newRow("button, typed") << false << QStringLiteral("Школа \"№5\"") << QStringLiteral("Школа \"№5\"");
        QTest::newRow("Insert, cancelled") << true << QString(QLatin1String("")) << QString();
    }
    void Add()
    {
        QFETCH(bool, by_key);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Three();
        fReal window;
        window.show();
        // Just the null text skips the reply. Testing isEmpty here would turn the cancelled case
        // into an accepted preset and store a row.
        if (!typed.isNull())
            m_Messages->Type(typed);
        if (by_key)
            Release(window.lReal(), Qt::Key_Insert);
        else
            window.Add_Button()->click();
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text, QStringLiteral("Введите наименование:"));
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Меню"));
        QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("точка реализации"));
        QStringList rows{"1:Столовая", "2:Буфет", "5:Кафе"};
        QStringList entries{"Столовая", "Буфет", "Кафе"};
        // The expected identifier is 6, one above the highest, 5, and not 3, the first free
        // number.
        if (!stored.isEmpty()) {
            rows << QStringLiteral("6:") + stored;
            entries << stored;
        }
        QCOMPARE(Stored(*m_Bases), rows);
        QCOMPARE(Entries(window), entries);
        // The new sale point is selected, entry 3 of four. After a cancelled prompt the selection
        // made on opening, entry 0, remains.
        QCOMPARE(window.Selected_Entry(), stored.isEmpty() ? 0 : 3);
        // The window's own rows must carry the new identifier too, because renaming and deleting
        // the new entry rely on it.
        if (!stored.isEmpty())
            QCOMPARE(window.Rows().last().ID, 6);
    }

    // Each command asks its prompt once: the Enter that answers a prompt is pressed in the
    // prompt and released on the list once the prompt has closed, and that release is no
    // command of its own.
    void Prompts_Ask_Once_data()
    {
        QTest::addColumn<int>("how");  // 0 Insert, 1 double-click, 2 F2
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("added by Insert") << 0 << QStringLiteral("Бар") << QStringList{"1:Столовая", "2:Буфет", "5:Кафе", "6:Бар"};
        QTest::newRow("add emptied") << 0 << QString(QLatin1String("")) << QStringList{"1:Столовая", "2:Буфет", "5:Кафе"};
        QTest::newRow("renamed by double-click") << 1 << QStringLiteral("Бар") << QStringList{"1:Столовая", "2:Бар", "5:Кафе"};
        QTest::newRow("renamed by F2") << 2 << QStringLiteral("Бар") << QStringList{"1:Столовая", "2:Бар", "5:Кафе"};
    }
    void Prompts_Ask_Once()
    {
        QFETCH(int, how);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        Three();
        // This test needs the real main window, since its shortcuts could react to the same keys.
        // The main window creates its inner windows through functions registered like this one.
        Register_Window(Main_Command::Sale_Points, [] { return new fReal; });
        // The main window's F2 opens the product window: a stand-in shows whether it did.
        Register_Window(Main_Command::Products, [] {
            auto* stand_in = new QWidget;
            stand_in->setObjectName(QStringLiteral("Products_Stand_In"));
            return stand_in;
        });
        mdiMain main;
        main.resize(1200, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* window = qobject_cast<fReal*>(main.Open_Window(Main_Command::Sale_Points));
        // The cast gives null if another kind of window was opened, and the lines below would then
        // use a null pointer.
        QVERIFY(window);
        QListWidget* list = window->lReal();
        list->setFocus();
        list->setCurrentRow(1);
        m_Messages->Type(typed);
        // Each way gives the command with both press and release, as a keyboard or mouse would.
        // The Enter that belongs to the prompt is sent separately after it.
        switch (how) {
        case 0: QTest::keyClick(list, Qt::Key_Insert); break;
        case 1: {
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
            break;
        }
        default: QTest::keyClick(list, Qt::Key_F2); break;
        }
        // The prompt's Enter, released on the list.
        QTest::keyRelease(list, Qt::Key_Return);
        // Enter on the list is itself a rename command, so a release taken for a command would
        // bring a second prompt, and the count would be 2.
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text,
                 how == 0 ? QStringLiteral("Введите наименование:") : QStringLiteral("Введите новое название:"));
        QCOMPARE(Stored(*m_Bases), stored);
        // findChild looks through the whole tree under the main window, so the product window
        // would be found wherever it had been put.
        QVERIFY(!main.findChild<QWidget*>(QStringLiteral("Products_Stand_In")));
    }

    // A name another sale point has is refused on adding and on renaming, whatever the case and
    // the blanks around; a sale point may keep its own name in other letters.
    void Same_Name_Refused_data()
    {
        QTest::addColumn<int>("entry");  // renamed; -1: added
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("same");  // the name the message names; empty: stored
        QTest::newRow("added, the same") << -1 << QStringLiteral("Буфет") << QStringLiteral("Буфет");
        QTest::newRow("added, other letters and blanks") << -1 << QStringLiteral("  СТОЛОВАЯ ") << QStringLiteral("Столовая");
        // In this base the name is stored as "Кафе " with a blank at its end. It still clashes
        // with "кафе", and the message names it without the blank.
        QTest::newRow("added, a stored name with blanks") << -1 << QStringLiteral("кафе") << QStringLiteral("Кафе");
        // A name that merely begins like a stored one is allowed: whole names are compared.
        QTest::newRow("added, a new name") << -1 << QStringLiteral("Столовая 2") << QString();
        QTest::newRow("renamed to another's") << 1 << QStringLiteral("столовая") << QStringLiteral("Столовая");
        QTest::newRow("renamed to its own in capitals") << 0 << QStringLiteral("СТОЛОВАЯ") << QString();
    }
    void Same_Name_Refused()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, same);
        // Not Three, because the last name needs its trailing blank.
        Make({{1, QStringLiteral("Столовая")}, {2, QStringLiteral("Буфет")}, {5, QStringLiteral("Кафе ")}});
        fReal window;
        const QStringList before = Stored(*m_Bases);
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed);
        m_Messages->Type(typed);
        if (entry < 0)
            window.Add_Command();
        else
            window.Rename_Command(entry);
        // The accepted rows end here: one prompt, one signal, and four rows after adding or still
        // three after renaming.
        if (same.isEmpty()) {
            QCOMPARE(m_Messages->Boxes.size(), 1);
            QCOMPARE(Stored(*m_Bases).size(), entry < 0 ? 4 : 3);
            QCOMPARE(changed.size(), 1);
            return;
        }
        QCOMPARE(m_Messages->Boxes.size(), 2);
        const clsTest_Messages::Box& box = m_Messages->Boxes[1];
        // The first line is the same as the store's own error; the window adds the reason that
        // names are what other windows choose by.
        QCOMPARE(box.Text, QStringLiteral("Точка реализации '") + same
                               + QStringLiteral("' уже есть в списке.\nВ окнах программы точки реализации выбираются по "
                                                "названию, поэтому названия не должны повторяться."));
        QCOMPARE(box.Icon, Msg_Icon::Exclamation);
        QCOMPARE(box.Buttons, Msg_Buttons::OK);
        QCOMPARE(box.Title, QStringLiteral("Точки реализации"));
        QCOMPARE(Stored(*m_Bases), before);
        // The blank at the end of "Кафе " is still shown: a refusal does not tidy the stored
        // names.
        QCOMPARE(Entries(window), QStringList({"Столовая", "Буфет", "Кафе "}));
        QCOMPARE(changed.size(), 0);
    }

    void Identifier_Of_A_Deleted_Sale_Point_Is_Not_Reused()
    {
        Three();
        // Rule 1 refers to sale point 5, the one about to be deleted. Three has already connected
        // the base, so it is connected again after the row is added.
        m_Bases->Markup_Row(1, 5);
        m_Bases->Connect();
        fReal window;
        window.lReal()->setCurrentRow(2);
        // No answer is queued for the question; the expected table below shows that it counts as
        // Yes.
        window.Delete_Command();
        m_Messages->Type(QStringLiteral("Новая"));
        window.Add_Command();
        // One above the highest identifier left would be 3, yet 6 is expected: the deleted 5 still
        // counts. A new sale point with number 5 would take over the rule that stayed behind.
        QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "2:Буфет", "6:Новая"}));
        // The markup rule of the deleted one is not the new one's.
        QCOMPARE(Read_Sale_Point_Uses(6).Markup_Rules, 0);
        QCOMPARE(Read_Sale_Point_Uses(5).Markup_Rules, 1);
    }

    void Read_Only_Base_Refuses_Every_Write()
    {
        Three();
        Init_Base_List();
        QFile file(m_Bases->Calc_File());
        // Kept so that the file gets exactly its former rights back at the end.
        const QFileDevice::Permissions permissions = file.permissions();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        m_Bases->Connect();
        {
            // The inner block ends the window and the spy before the rights of the file are
            // restored.
            fReal window;
            QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Sale_Points_Changed);
            // One reply for two prompts: the rename gets "Бар", and the adding that follows is
            // left to take its preset.
            m_Messages->Type(QStringLiteral("Бар"));
            window.Rename_Command(0);
            window.Add_Command();
            window.lReal()->setCurrentRow(1);
            window.Delete_Command();
            // Each action stops at the standard error box; the list still shows the table.
            QStringList errors;
            // Of the recorded boxes just the error boxes count: prompts are skipped by their flag
            // and the question about deleting by its title. Section 1 to 2, counted from 0, takes
            // the second and third lines, the window and the procedure.
            for (const clsTest_Messages::Box& box : std::as_const(m_Messages->Boxes))
                if (!box.Is_Prompt && box.Title == QStringLiteral("Колмирт"))
                    errors << box.Text.section(u'\n', 1, 2);
            // The order is that of the three commands: the rename reports lst_DblClick, and adding
            // and deleting both report lst_KeyUp.
            QCOMPARE(errors, QStringList({"fReal\nlst_DblClick", "fReal\nlst_KeyUp", "fReal\nlst_KeyUp"}));
            QCOMPARE(Entries(window), QStringList({"Столовая", "Буфет", "Кафе"}));
            QCOMPARE(changed.size(), 0);
        }
        Init_Base_List();
        QVERIFY(file.setPermissions(permissions));
        QCOMPARE(Stored(*m_Bases), QStringList({"1:Столовая", "2:Буфет", "5:Кафе"}));
    }

    void Layout_Follows_The_Window_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("design size") << 1.0;
        QTest::newRow("twice") << 2.0;
    }
    void Layout_Follows_The_Window()
    {
        QFETCH(double, scale);
        // The rows do not matter for the geometry, so the table stays empty.
        Make({});
        Register_Window(Main_Command::Sale_Points, [] { return new fReal; });
        mdiMain main;
        main.resize(1200, 900);
        main.show();
        auto* window = qobject_cast<fReal*>(main.Open_Window(Main_Command::Sale_Points));
        QVERIFY(window);
        window->resize(window->size() * scale);
        // The controls lie in this inner widget, and their geometry is compared with its rectangle
        // and not with the frame around it.
        QWidget* client = window->widget();
        const QList<QWidget*> controls{window->Add_Button(), window->Delete_Button(), window->lReal()};
        for (QWidget* control : controls) {
            QVERIFY2(client->rect().contains(control->geometry()), control->objectName().toLatin1());
            // Each pair is compared in both directions, which does no harm; a control is left out
            // against itself, as it would overlap.
            for (QWidget* other : controls)
                QVERIFY(control == other || !control->geometry().intersects(other->geometry()));
        }
        // The list takes what the window gains, with a small margin kept.
        const QRect list = window->lReal()->geometry();
        // QRect::right() is left + width - 1, so a list touching the edge would give 1 here, not
        // 0. Below 30 pixels counts as the small margin, at both scales.
        QVERIFY2(client->width() - list.right() < 30, qPrintable(QString::number(client->width() - list.right())));
        QVERIFY2(client->height() - list.bottom() < 30, qPrintable(QString::number(client->height() - list.bottom())));
        // The window keeps no geometry.
        QVERIFY(Reg_Get_Section(fReal::Caption, QStringLiteral("Width")).isEmpty());
        // A registration outlives the test that made it, so an empty function takes its place at
        // the end.
        Register_Window(Main_Command::Sale_Points, {});
    }
};

// Makes the program's main function, with the application object the widgets need. The moc file
// after it is required because a class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(tstF_Real)
#include "test_f_real.moc"
