// The menu-variants window on a temporary settings store: the list read with its defaults,
// renaming, deleting and adding with their prompts and questions, the keys "MenuN" numbered
// without gaps afterwards, Menu_Names refreshed, and a store that refuses to keep them.

#include "lists/frm_rename_menu.h"
#include "lists/menu_variants_store.h"
#include "model/list_changes.h"
#include "model/shared_values.h"
#include "settings/menu_names.h"
#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The built-in list that the window is expected to fall back on. Its order and its length of three
// matter: the rows below index it by entry number, and the tests compare against it to tell
// whether a step was meant to change anything.
const QStringList Defaults{"Основное меню", "Диетическое меню", "Банкетное меню"};

// Every "MenuN" key of the store with its value, "N=value", in key order.
QStringList Stored_Keys()
{
    QStringList keys;
    // Runs one past the hundred names the window lists, so a key "Menu101" that is left over or
    // written by mistake shows up in the comparison.
    for (int n = 1; n <= 101; ++n) {
        // The control character is passed as the default, so a missing key can be told from a key
        // with an empty value: the first is skipped, the second is reported as "1=".
        const QString value = Reg_Get(15, QStringLiteral("Menu%1").arg(n), QStringLiteral("\x01"));
        if (value != QStringLiteral("\x01"))
            keys << QStringLiteral("%1=%2").arg(n).arg(value);
    }
    return keys;
}

// Builds what Stored_Keys returns for a list stored without gaps: {"A", "B"} gives {"1=A", "2=B"}.
// Comparing the two therefore checks the values, the numbering and that no old key is left behind.
QStringList Numbered(const QStringList& names)
{
    QStringList keys;
    for (int i = 0; i < names.size(); ++i)
        keys << QStringLiteral("%1=%2").arg(i + 1).arg(names[i]);
    return keys;
}

// Writes pairs in the form Stored_Keys returns. The split is at the first '=' and the rest is kept
// whole, so a value may itself contain '='; "4=Ужин" goes to "Menu4", and "1=" stores an empty
// value.
void Store_Names(const QStringList& pairs)
{
    for (const QString& pair : pairs)
        Reg_Save(15, QStringLiteral("Menu") + pair.section(u'=', 0, 0), pair.section(u'=', 1));
}

}

// The tests with data come in pairs: Qt Test calls the "_data" slot to fill the table, then runs
// the slot of the same name once for each row, with init and cleanup around every run. No row sees
// the store or the messages of another.
class tstFrm_Rename_Menu : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Holds the replies queued by Type and Answer and records the boxes shown in Boxes. Replies
    // are queued before the command that asks, because the command returns only after its prompt
    // has been answered.
    std::unique_ptr<clsTest_Messages> m_Messages;

    // Usable only between init and cleanup, as it reads the path from m_Settings.
    QString Settings_File() const { return m_Settings->Path() + QStringLiteral("/Колмирт.ini"); }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        // Menu_Names is global and outlives a test, so it starts with a value that no test
        // expects. A later match with the expected list proves that the window refreshed it.
        Menu_Names = QStringList{QStringLiteral("прежнее")};
    }
    // Qt Test calls this after a failed comparison too, so the next run starts with new objects in
    // any case. They are released in the reverse order of their creation.
    void cleanup()
    {
        m_Messages.reset();
        m_Settings.reset();
    }

    void Opening_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("keys_after");
        QTest::newRow("fresh store: the defaults, stored") << QStringList{} << Defaults << Numbered(Defaults);
        // Key 4 becomes the second entry and key 100 the third, while key 101 lies beyond the
        // range that is read. Opening alone neither renumbers the keys nor removes the extra one.
        QTest::newRow("gaps skipped, order of the keys")
            << QStringList{"1=Обед", "4=Ужин", "100=Сотое", "101=Лишнее"} << QStringList{"Обед", "Ужин", "Сотое"}
            << QStringList{"1=Обед", "4=Ужин", "100=Сотое", "101=Лишнее"};
        // An empty first key counts as no list: the defaults are written over keys 1 to 3, so
        // "Старое" is lost. Key 5 is left alone and becomes the fourth entry.
        QTest::newRow("first empty: the defaults over the first three")
            << QStringList{"1=", "2=Старое", "5=Пятое"} << (Defaults + QStringList{"Пятое"})
            << (Numbered(Defaults) + QStringList{"5=Пятое"});
    }
    void Opening()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, keys_after);
        // Must come before the window is created, since the constructor reads the list.
        Store_Names(stored);
        frmRenameMenu window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Варианты меню"));
        QCOMPARE(window.Names(), entries);
        QCOMPARE(window.Selected_Entry(), 0);
        QCOMPARE(Menu_Names, entries);
        QCOMPARE(Stored_Keys(), keys_after);
        QVERIFY(m_Messages->Boxes.isEmpty());
    }

    void Opening_On_A_Store_That_Keeps_Nothing()
    {
        // A folder where the settings file should be: the defaults cannot be kept, and the
        // window shows them without reading again and again.
        QVERIFY(QDir().mkpath(Settings_File()));
        frmRenameMenu window;
        QCOMPARE(window.Names(), Defaults);
        // The shared list gets the defaults as well, although the store could not take them.
        QCOMPARE(Menu_Names, Defaults);
    }

    void Rename_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");   // the list afterwards, as stored
        QTest::addColumn<QString>("refusal");     // the message, if refused
        QTest::newRow("second of three") << 1 << QStringLiteral("Детское меню")
                                         << QStringList{"Основное меню", "Детское меню", "Банкетное меню"} << QString();
        // The blanks at both ends are trimmed, while the quotes, ';', '=', '#' and the backslash
        // must survive the settings file unchanged.
        QTest::newRow("quotes and the store's own signs")
            << 0 << QStringLiteral(" Меню \"Д'Артаньян\"; 1=2, #3 \\ ")
            << QStringList{"Меню \"Д'Артаньян\"; 1=2, #3 \\", "Диетическое меню", "Банкетное меню"} << QString();
        // Names are compared without regard to case, but the entry being renamed is left out of
        // the comparison; otherwise changing only its letters would be refused as a duplicate.
        QTest::newRow("its own name in other letters") << 2 << QStringLiteral("БАНКЕТНОЕ меню")
                                                       << QStringList{"Основное меню", "Диетическое меню", "БАНКЕТНОЕ меню"}
                                                       << QString();
        // The message quotes the name as it stands in the list, not as it was typed.
        QTest::newRow("another's name in other letters")
            << 2 << QStringLiteral("основное МЕНЮ") << Defaults
            << QStringLiteral("Вариант меню 'Основное меню' уже есть в списке.\nСохранённые меню различаются по названию "
                              "варианта, поэтому названия не должны повторяться.");
        QTest::newRow("cancelled") << 1 << QString() << Defaults << QString();
        // Unlike cancelling, typing only blanks is answered with a message. Both leave the list as
        // it was.
        QTest::newRow("blanks") << 1 << QStringLiteral("  ") << Defaults
                                << QStringLiteral("«Название варианта меню»: наименование не указано.");
        QTest::newRow("500 characters") << 1 << QString(500, u'я')
                                        << QStringList{"Основное меню", QString(500, u'я'), "Банкетное меню"} << QString();
        // One character over the limit of 1000; the message gives the actual length in brackets.
        QTest::newRow("1001 characters") << 1 << QString(1001, u'я') << Defaults
                                         << QStringLiteral("«Название варианта меню»: наименование длиннее 1000 знаков (1001).");
        QTest::newRow("a statement, stored literally")
            << 1 << QStringLiteral("O'Brien\"; DROP TABLE dt010;--")
            << QStringList{"Основное меню", "O'Brien\"; DROP TABLE dt010;--", "Банкетное меню"} << QString();
    }
    void Rename()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, refusal);
        frmRenameMenu window;
        // Created before the command, because a spy counts only the signals sent during its
        // lifetime.
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Menu_Names_Changed);
        m_Messages->Type(typed);
        window.Rename_Command(entry);
        // Boxes[0] is the prompt itself; a refusal follows it as Boxes[1].
        QCOMPARE(m_Messages->Boxes[0].Text, QStringLiteral("Введите новое название:"));
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Меню"));
        QCOMPARE(m_Messages->Boxes[0].Preset, Defaults[entry]);
        if (refusal.isEmpty()) {
            QCOMPARE(m_Messages->Boxes.size(), 1);
        } else {
            QCOMPARE(m_Messages->Boxes.size(), 2);
            QCOMPARE(m_Messages->Boxes[1].Text, refusal);
            QCOMPARE(m_Messages->Boxes[1].Icon, Msg_Icon::Exclamation);
            QCOMPARE(m_Messages->Boxes[1].Title, QStringLiteral("Варианты меню"));
        }
        QCOMPARE(Stored_Keys(), Numbered(names));
        QCOMPARE(window.Names(), names);
        QCOMPARE(Menu_Names, names);
        // An accepted rename is announced exactly once. A cancelled or refused one leaves the
        // names equal to Defaults and must not be announced at all.
        QCOMPARE(changed.size(), names == Defaults ? 0 : 1);
        // What is stored reads back the same in a window opened afterwards.
        frmRenameMenu again;
        QCOMPARE(again.Names(), names);
    }

    void Delete_data()
    {
        QTest::addColumn<int>("how");   // 0 Delete, 1 Backspace, 2 the "-" button
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first of three, Delete") << 0 << 0 << true << QStringList{"Диетическое меню", "Банкетное меню"};
        QTest::newRow("last, Backspace") << 1 << 2 << true << QStringList{"Основное меню", "Диетическое меню"};
        QTest::newRow("second, button, No") << 2 << 1 << false << Defaults;
    }
    void Delete()
    {
        QFETCH(int, how);
        QFETCH(int, entry);
        QFETCH(bool, yes);
        QFETCH(QStringList, names);
        frmRenameMenu window;
        window.show();
        // Both the keys and the button act on the current row, so it is set before any of them is
        // used.
        window.lMenu()->setCurrentRow(entry);
        m_Messages->Answer(yes ? Msg_Answer::Yes : Msg_Answer::No);
        if (how == 2)
            window.Delete_Button()->click();
        else
            QTest::keyClick(window.lMenu(), how == 0 ? Qt::Key_Delete : Qt::Key_Backspace);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text, QStringLiteral("Удалить - '") + Defaults[entry] + QStringLiteral("' ?"));
        QCOMPARE(m_Messages->Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Question);
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Vorovededor"));
        // Deleting the first of three moves the other two from keys 2 and 3 to keys 1 and 2, and
        // "Menu3" must be gone.
        QCOMPARE(Stored_Keys(), Numbered(names));
        QCOMPARE(window.Names(), names);
        QCOMPARE(Menu_Names, names);
        // After a deletion no entry is selected; after the answer No the selection stays where it
        // was.
        QCOMPARE(window.Selected_Entry(), yes ? -1 : entry);
    }

    void Deleting_Every_Variant_Brings_The_Defaults_Back()
    {
        frmRenameMenu window;
        for (int i = 0; i < 3; ++i) {
            // Selected anew in each pass, because a deletion leaves no current row. No answer is
            // queued, so the loop relies on the question being accepted by default.
            window.lMenu()->setCurrentRow(0);
            window.Delete_Command();
        }
        // The window's own list stays empty; the store and Menu_Names hold the defaults.
        QCOMPARE(window.Names(), QStringList{});
        QCOMPARE(Menu_Names, Defaults);
        QCOMPARE(Stored_Keys(), Numbered(Defaults));
        frmRenameMenu again;
        QCOMPARE(again.Names(), Defaults);
    }

    void Add_data()
    {
        QTest::addColumn<bool>("by_key");
        QTest::addColumn<QString>("typed");  // null: the preset unchanged
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Insert, preset") << true << QString() << (Defaults + QStringList{"(наименование меню)"}) << QString();
        QTest::newRow("button, typed") << false << QStringLiteral("Детское 'меню'")
                                       << (Defaults + QStringList{"Детское 'меню'"}) << QString();
        // An empty string that is not null, so Add does pass it to Type. A null one would leave
        // the preset in place and add it.
        QTest::newRow("cancelled") << true << QString(QLatin1String("")) << Defaults << QString();
        QTest::newRow("a name already there")
            << false << QStringLiteral("Диетическое Меню") << Defaults
            << QStringLiteral("Вариант меню 'Диетическое меню' уже есть в списке.\nСохранённые меню различаются по "
                              "названию варианта, поэтому названия не должны повторяться.");
    }
    void Add()
    {
        QFETCH(bool, by_key);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QString, refusal);
        frmRenameMenu window;
        window.show();
        if (!typed.isNull())
            m_Messages->Type(typed);
        if (by_key)
            QTest::keyClick(window.lMenu(), Qt::Key_Insert);
        else
            window.Add_Button()->click();
        QCOMPARE(m_Messages->Boxes[0].Text, QStringLiteral("Введите наименование:"));
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Меню"));
        QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("(наименование меню)"));
        QCOMPARE(m_Messages->Boxes.size(), refusal.isEmpty() ? 1 : 2);
        if (!refusal.isEmpty())
            QCOMPARE(m_Messages->Boxes[1].Text, refusal);
        QCOMPARE(Stored_Keys(), Numbered(names));
        QCOMPARE(window.Names(), names);
        QCOMPARE(Menu_Names, names);
        // A new entry goes to the end, row 3 after the three defaults, and is selected. If nothing
        // was added, the first row stays selected.
        QCOMPARE(window.Selected_Entry(), names.size() > 3 ? 3 : 0);
    }

    // The Enter that answers a prompt is released on the list once the prompt has closed: no
    // second prompt, no rename of the selected entry.
    void Prompts_Ask_Once_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("added by Insert") << true << QStringLiteral("Детское меню") << (Defaults + QStringList{"Детское меню"});
        QTest::newRow("add emptied") << true << QString(QLatin1String("")) << Defaults;
        QTest::newRow("renamed by double-click") << false << QStringLiteral("Детское меню")
                                                 << QStringList{"Основное меню", "Детское меню", "Банкетное меню"};
    }
    void Prompts_Ask_Once()
    {
        QFETCH(bool, add);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        frmRenameMenu window;
        window.show();
        // The list must be on screen before it can take the focus and before the rectangle of an
        // item can be used as a place to click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget* list = window.lMenu();
        list->setFocus();
        list->setCurrentRow(1);
        m_Messages->Type(typed);
        if (add) {
            QTest::keyClick(list, Qt::Key_Insert);
        } else {
            // The item's rectangle is in the coordinates of the viewport, so the mouse events are
            // sent there and not to the list itself.
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
        }
        // A release without a press, as the press went to the prompt. If the list acted on it, a
        // second box would be recorded and the count below would be 2.
        QTest::keyRelease(list, Qt::Key_Return);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(Stored_Keys(), Numbered(names));
        QCOMPARE(window.Names(), names);
    }

    void No_More_Than_The_Store_Keeps()
    {
        QStringList hundred;
        for (int n = 1; n <= Max_Menu_Names; ++n)
            hundred << QStringLiteral("%1=Вариант %1").arg(n);
        Store_Names(hundred);
        frmRenameMenu window;
        QCOMPARE(window.Names().size(), 100);
        window.Add_Command();
        // The full list is refused before any name is asked for, so this message is the only box.
        QCOMPARE(m_Messages->Texts(), QStringList{QStringLiteral("В списке уже 100 вариантов меню: больше программа не хранит.")});
        QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Exclamation);
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Варианты меню"));
        QCOMPARE(Stored_Keys(), hundred);
    }

    void A_Store_That_Refuses_The_List_Keeps_The_Old_One()
    {
        // Opened while the store still works: this writes the defaults and creates the file that
        // is removed next.
        frmRenameMenu window;
        // The settings file turns into a folder: nothing can be written any more.
        QVERIFY(QFile::remove(Settings_File()));
        QVERIFY(QDir().mkpath(Settings_File()));
        m_Messages->Type(QStringLiteral("Обед"));
        window.Rename_Command(0);
        QCOMPARE(m_Messages->Boxes.size(), 2);
        const clsTest_Messages::Box& error = m_Messages->Boxes[1];
        QCOMPARE(error.Text, QStringLiteral("Настройки не сохранены: ") + Settings_File()
                                 + QStringLiteral("\nfrmRenameMenu\nlst_DblClick\nКод: 75"));
        QCOMPARE(error.Icon, Msg_Icon::Critical);
        QCOMPARE(error.Title, QStringLiteral("Колмирт"));
        // The new name must not remain in the window or in Menu_Names when it could not be stored,
        // so that both still agree with each other.
        QCOMPARE(window.Names(), Defaults);
        QCOMPARE(Menu_Names, Defaults);
    }
};

// Supplies main with the application object that widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tstFrm_Rename_Menu)
#include "test_frm_rename_menu.moc"
