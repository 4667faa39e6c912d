// The menu window driven as a user drives it, on a copy of the demo bases, opened from the main
// window with F5.

#include "controls/date_picker.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "data/tables.h"
#include "data/read_rows.h"
#include "data/transaction.h"
#include "menu/frm_menu.h"
#include "menu/menu_storage.h"
#include "menu/menu_tree_nodes.h"
#include "widgets/recipe_browser.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"
#include "shell/start_up.h"
#include "support/menu_window_parts.h"
#include "support/test_support.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Menu_Window;

namespace {

// The title under which base 1 stands in the browser. A menu groups its dishes by base, so the
// same text is expected on the group node of the menu tree and in the ID of a dish's product line.
const QString Base_1 = QStringLiteral("Сборник рецептур (общепит)");
const QString Borsch = QStringLiteral("Борщ с капустой и картофелем");

// Copies the files one by one and makes each target folder on the way, so an empty source folder
// is not recreated. It stops at the first failure and leaves what was copied so far. QFile::copy
// does not overwrite, so a file already at the target makes the whole call return false.
bool Copy_Folder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below the source folder is kept: with from "/a" and to "/b", the file "/a/x/y"
        // goes to "/b/x/y".
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Types a text key by key into a widget, as the keyboard would (Cyrillic included).
void Type(QWidget* widget, const QString& text)
{
    // The key code is taken from the upper-case letter, as Qt's letter keys are, while the event's
    // text keeps the letter as given. Widgets that insert or search text use the text, so the case
    // typed is the case received.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}

QStringList Child_Texts(const clsTree_Adapter& tree, const QTreeWidgetItem* node)
{
    // Child numbers of the adapter run from 1 to Child_Count inclusive. A null node stands for the
    // top level, which is how the tests list the variants.
    QStringList texts;
    for (int i = 1; i <= tree.Child_Count(node); ++i)
        texts << clsTree_Adapter::Node_Text(tree.Child(node, i));
    return texts;
}

// Runs `check` on the pop-up menu once it is open, then closes it.
void When_Popup_Opens(const std::function<void(QMenu*)>& check)
{
    // The timer fires only once an event loop runs, so this has to be called before the click or
    // key that opens the menu; the menu's own loop then runs it. The check is copied into the
    // timer because this function has returned by then. It receives null when the active pop-up is
    // not a QMenu, and closing the menu lets the click or key call return.
    QTimer::singleShot(0, [check] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        check(popup);
        if (popup)
            popup->close();
    });
}

}

// All tests share one started program on one copy of the bases, and each opens the menu window
// anew. Qt runs the slots in the order they are declared, and that order matters: some tests leave
// a stored menu behind, while Opening expects just the one demo date in the list, so it has to
// stay ahead of them.
class tstFrm_Menu : public QObject
{
    Q_OBJECT

    clsTemp_Settings m_Settings;
    // Stands in for the user at message boxes. Answer and Type have to be called before the step
    // that raises the question, and Boxes keeps what was shown, so a test clears it before the
    // step it wants to look at.
    clsTest_Messages m_Messages;
    // Deleted with its contents when this object goes. Members are destroyed in reverse order, so
    // declared before m_Started it outlives the program's window.
    QTemporaryDir m_Root;
    Start_UP::Start_Result m_Started;

    // Null until initTestCase has started the program and again after cleanupTestCase has released
    // the window.
    mdiMain* Main() const { return m_Started.Window.get(); }

    // Opens the window the way the user does, or brings the open one to the front, in which case
    // the same pointer comes back. The result is null when the main window does not become active
    // in time or when no menu window came up.
    frmMenu* Open_Menu()
    {
        // A pop-up menu closed by a test hands the activation back late.
        Main()->activateWindow();
        if (!QTest::qWaitForWindowActive(Main()))
            return nullptr;
        // F5 goes to the main window as a real key event, so the window is made through the
        // program's own command and not by the test. The line below then asks the main window
        // which child it now holds for that command.
        QTest::keyClick(Main(), Qt::Key_F5);
        return qobject_cast<frmMenu*>(Main()->Child_Window(Main_Command::Menu));
    }

    // Closes the window, leaving a changed menu unsaved.
    void Close_Menu()
    {
        // Does nothing when no menu window is open, so init and the tests can call it at any time.
        if (QMdiSubWindow* open = Main()->Child_Window(Main_Command::Menu)) {
            const auto* menu = qobject_cast<frmMenu*>(open);
            // The answer is prepared only when closing is going to ask. Node_Count takes in the
            // whole tree and Child_Count(nullptr) just the variants, so a greater Node_Count means
            // that some dish is there: the first dish of a variant adds two nodes, its group and
            // itself. A changed but emptied menu closes without a question.
            if (menu && Commands(menu)->Menu_Changed() && Menu_Tree(menu)->Node_Count() > Menu_Tree(menu)->Child_Count(nullptr))
                m_Messages.Answer(Msg_Answer::No);
            open->close();
            // The child window may go away only after close() has returned, so the check is
            // repeated while events are processed. When it fails, the macro returns from this
            // helper and not from the test that called it.
            QTRY_VERIFY(!Main()->Child_Window(Main_Command::Menu));
        }
    }

    // Picks a dish in the browser from the keyboard: the base is opened with Right, then the
    // dish is found by a part of its name (the base's first dish without one).
    void Pick_Dish(frmMenu* menu, int base, const QString& part)
    {
        // Leaves the dish selected in the browser and the focus on it, but adds nothing to the
        // menu; the menu tree keeps its own selection. That lets a test pick a dish first and then
        // choose between Enter and the ">" button.
        QTreeWidget* trvBl = Tree_Widget(menu, "trvBl");
        trvBl->setFocus();
        clsTree_Adapter* tree = Browser(menu)->Tree();
        // The key ends in the base's number in four digits, so base 2 is looked up as
        // "bbl00010002".
        QTreeWidgetItem* base_node = tree->Node_By_Key(QStringLiteral("bbl0001") + Code4(base));
        tree->Select_Node(base_node);
        // The base may still be open from an earlier pick, and Right on an open node can step into
        // its children instead of opening it. Folded first, the node reacts the same way each
        // time.
        clsTree_Adapter::Set_Expanded(base_node, false);
        QTest::keyClick(trvBl, Qt::Key_Right);
        // With the base just opened and still selected, one Down lands on its first child. Tests
        // use this where any dish will do, without knowing its name.
        if (part.isEmpty())
            QTest::keyClick(trvBl, Qt::Key_Down);
        else
            Type(trvBl, part);
    }

    // Adds a dish as the user does: pick it, Enter, type the output, Enter.
    void Add_Dish(frmMenu* menu, int base, const QString& part, const QString& out)
    {
        // Leaves the new dish selected in the menu tree and the focus back in the browser, so
        // calls can follow one another. The dish goes to the variant selected in the menu tree, or
        // to that of the selected dish or group. A test that refuses or misses the dish has to
        // check that itself.
        Pick_Dish(menu, base, part);
        QTest::keyClick(Tree_Widget(menu, "trvBl"), Qt::Key_Return);
        // Enter in the browser only moves to the output box; the dish is not added yet. If the
        // focus is elsewhere, the macro leaves this helper early and the caller goes on without
        // the dish, with the failure already recorded.
        QCOMPARE(QApplication::focusWidget(), Box(menu, "txtOut"));
        // The box keeps the output of the dish added before, which would otherwise mix with the
        // new keys. With an empty text nothing is typed after this, and Enter then takes the
        // recipe's own output.
        Box(menu, "txtOut")->clear();
        Type(Box(menu, "txtOut"), out);
        QTest::keyClick(Box(menu, "txtOut"), Qt::Key_Return);
    }

    // Clears the menu, answering the question.
    void Clear_Empty(frmMenu* menu)
    {
        // When the tree holds nothing but variant nodes there is no dish to clear, so the helper
        // returns before an answer is prepared that this clearing would not need.
        if (Menu_Tree(menu)->Node_Count() == Menu_Tree(menu)->Child_Count(nullptr))
            return;
        m_Messages.Answer(Msg_Answer::Yes);
        Commands(menu)->cPMenu_Click(clsMenu_Commands::Item_Clear);
    }

    // Removes a menu a test stored from the copy of the demo bases.
    static void Delete_Stored_Menu(const QDate& date)
    {
        // Removes the menus of all sale points on that date, since only the date is compared.
        // Tests that store a menu call this at the end so that the next data row finds the date
        // free again.
        clsTransaction trans(1);
        // A table name cannot be bound as a parameter, so it is quoted into the statement, while
        // the date is bound in the same text form that the date list shows.
        trans.Execute(QStringLiteral("DELETE FROM ") + Quote_Ident(Menu_Table_Name()) + QStringLiteral(" WHERE Date = ?"),
                      {Menu_Date_Text(date)});
        trans.Commit();
    }

    // Counts positions in the tree from 1, which is not always the variant's number: after a
    // stored menu has been read, only its own variants are there, and position 1 is the first of
    // those.
    QTreeWidgetItem* Variant_Node(frmMenu* menu, int j) const { return Menu_Tree(menu)->Child(nullptr, j); }

private slots:
    // The order counts: the bases are copied before the program starts on them, and the menu
    // window is registered before the start so that the command has something to open.
    void initTestCase()
    {
        QVERIFY(m_Root.isValid());
        QVERIFY(Copy_Folder(QStringLiteral(KOLMIRT_DEMO_BASES), m_Root.path()));
        Register_Window(Main_Command::Menu, [] { return new frmMenu; });
        // The start-up is pointed at the copy by its command-line switch, so what the tests save
        // and delete stays out of the demo bases.
        Start_UP::Start_Steps({QStringLiteral("/DIR:") + m_Root.path()}, m_Started);
        // When the start fails there is no main window, and the texts of the boxes shown on the
        // way are printed as the reason.
        QVERIFY2(Main(), qPrintable(m_Messages.Texts().join(QLatin1Char('\n'))));
        QVERIFY(Main()->Command_Action(Main_Command::Menu)->isEnabled());
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
    }

    // Runs before each test and each data row. Closing comes first because it may raise a question
    // of its own; clearing afterwards drops that box, so a test starts with an empty list of
    // messages.
    void init()
    {
        Close_Menu();
        m_Messages.Clear();
    }

    // The main window is released here, while the message recorder and the temporary folder still
    // exist, and not left to the destruction of the members.
    void cleanupTestCase()
    {
        Close_Menu();
        m_Started.Window.reset();
    }

    void Opening()
    {
        // Whatever was composed before is gone when the window opens.
        Create_Menu_Dishes();
        // Three slots left over from an imagined earlier menu. The check further down that Upper
        // is 1 shows that opening the window threw them away.
        Menu_Dishes.Resize(3);

        frmMenu* menu = Open_Menu();
        QVERIFY(menu);
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Меню"));
        QCOMPARE(menu->mdiArea(), Main()->Mdi_Area());
        QCOMPARE(Date(menu)->Value(), QDate::currentDate());

        QStringList points;
        for (int i = 0; i < List(menu, "cboReal")->count(); ++i)
            points << List(menu, "cboReal")->itemText(i);
        // The three sale points of the demo bases in list order. Later tests choose them by index,
        // so 1 is the canteen's buffet and 2 the school.
        QCOMPARE(points, (QStringList{QStringLiteral("Столовая №1"), QStringLiteral("Буфет"), QStringLiteral("Школа №5")}));
        QCOMPARE(List(menu, "cboReal")->currentIndex(), 0);
        QVERIFY(List(menu, "cboReal")->isEnabled());
        QVERIFY(!List(menu, "cboReal")->isEditable());
        // Just the menu that comes with the demo bases. A test that stores another date without
        // deleting it has to be declared after this one.
        QCOMPARE(List(menu, "cboMenu")->count(), 1);
        QCOMPARE(List(menu, "cboMenu")->itemText(0), QStringLiteral("02.09.2024 — Столовая №1"));

        clsTree_Adapter* browser = Browser(menu)->Tree();
        QTreeWidgetItem* root = browser->Node_By_Number(1);
        QCOMPARE(clsTree_Adapter::Node_Text(root), QStringLiteral("Основная база Колмирт"));
        QVERIFY(clsTree_Adapter::Expanded(root));
        QCOMPARE(Child_Texts(*browser, root), (QStringList{Base_1, QStringLiteral("Школьное питание")}));

        // The first filling: the bare variant nodes, the first one selected.
        clsTree_Adapter* tree = Menu_Tree(menu);
        // The total number of nodes equals the number of variants, so nothing hangs below them
        // yet.
        QCOMPARE(tree->Node_Count(), Menu_Names.size());
        QCOMPARE(Child_Texts(*tree, nullptr), Menu_Names);
        for (int j = 1; j <= tree->Node_Count(); ++j) {
            // Variant keys are "mmn" and the number in four digits; the three fixed zeros here are
            // right for numbers up to 9.
            QCOMPARE(clsTree_Adapter::Node_Key(tree->Node_By_Number(j)), QStringLiteral("mmn000%1").arg(j));
            // Image 0 belongs to this first filling only. Once the tree has been rebuilt the
            // variants carry Menu_Icon_Variant, which Clear_Empty_Menu checks.
            QCOMPARE(clsTree_Adapter::Node_Image(tree->Node_By_Number(j)), 0);
        }
        QCOMPARE(tree->Selected_Node(), tree->Node_By_Number(1));

        // Nothing has been folded, opened or read so far, yet both lists hold one blank entry and
        // are not empty. Code that walks them has to expect that entry.
        QCOMPARE(Tree_View(menu)->Expand_States(), (QList<std::pair<QString, QString>>{{QString(), QString()}}));
        QCOMPARE(Commands(menu)->Read_Menu_Names(), QStringList{QString()});
        QVERIFY(!Tree_View(menu)->Tree_Building());
        // An empty workspace still has slot 1, so Upper is 1 both for no dish and for one dish.
        // Whether a dish is there is told by the contents of the slot, as the next line does.
        QCOMPARE(Menu_Dishes.Upper(), 1);
        QVERIFY(!Menu_Dishes.Has(1) || Menu_Dishes(1)->Count() == 0);
        QCOMPARE(Variant_Dishes.Upper(), int(Menu_Names.size()));
        QCOMPARE(int(Menu_Variants.size()), int(Menu_Names.size()));
        // Variant_Dishes and the tree count from 1, while Menu_Variants is an ordinary vector
        // counted from 0, hence j - 1. The number stored with a variant is the 1-based one, as
        // text.
        for (int j = 1; j <= int(Menu_Names.size()); ++j) {
            QCOMPARE(Menu_Variants[std::size_t(j - 1)].Name, Menu_Names[j - 1]);
            QCOMPARE(Menu_Variants[std::size_t(j - 1)].Number, QString::number(j));
        }

        // Opening a second time brings the open window to the front.
        QCOMPARE(Open_Menu(), menu);
        // F5 did not make a second window beside the first.
        QCOMPARE(Main()->Mdi_Area()->subWindowList().size(), 1);
    }

    // One row per control, by object name. The text column is compared only for labels and
    // buttons; for the other controls it is left blank and only the tip counts.
    void Controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("lblDate") << "lblDate" << "&Дата" << "";
        QTest::newRow("dtpDate") << "dtpDate" << "" << "Дата на которую составляется (составлено) меню";
        QTest::newRow("lblReal") << "lblReal" << "д&ля" << "";
        QTest::newRow("cboReal") << "cboReal" << "" << "Для кого составляется меню";
        QTest::newRow("cmdReadMenu") << "cmdReadMenu" << "Загру&зить меню" << "Загрузить выбранное меню";
        QTest::newRow("cboMenu") << "cboMenu" << "" << "список дат на которые сохранено меню";
        QTest::newRow("lblBl") << "lblBl" << "&Блюда" << "";
        QTest::newRow("trvBl") << "trvBl" << "" << "Доступ к рецептурам системы";
        QTest::newRow("cmdAdd") << "cmdAdd" << ">" << "добавить рецептуру в меню";
        QTest::newRow("cmdDel") << "cmdDel" << "<" << "удалить рецептуру из меню";
        QTest::newRow("lblMenu") << "lblMenu" << "&Меню" << "";
        QTest::newRow("trvMenu") << "trvMenu" << "" << "структура меню";
        QTest::newRow("LblBuff") << "LblBuff" << "" << "";
        QTest::newRow("lblOut") << "lblOut" << "Пересчет на в&ыход" << "";
        QTest::newRow("txtOut") << "txtOut" << ""
                                << "на какой выход пересчитать рецептуру (если не заполняется или 0, то выход не "
                                   "пересчитывается; выход частями, например 150/50, складывается)";
    }
    void Controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        frmMenu* menu = Open_Menu();
        auto* control = menu->findChild<QWidget*>(name);
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QCOMPARE(control->toolTip(), tip);
        // The casts pick the check that fits the control: a widget that is neither label nor
        // button passes both lines untouched.
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
        if (name == QLatin1String("LblBuff"))
            QVERIFY(!control->isEnabled());
        // The buddy is what takes the focus when the label's access key is pressed, so the label
        // has to point at the browser tree for the letter Б to work.
        if (name == QLatin1String("lblBl"))
            QCOMPARE(qobject_cast<QLabel*>(control)->buddy(), Tree_Widget(menu, "trvBl"));
    }

    // Row names are the words on the labels, and the letter is the one marked with an ampersand
    // there. The target is the control that should end up with the focus.
    void Access_Keys_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("target");
        QTest::newRow("Дата") << "Д" << "dtpDate";
        QTest::newRow("для") << "Л" << "cboReal";
        QTest::newRow("Блюда") << "Б" << "trvBl";
        QTest::newRow("Меню") << "М" << "trvMenu";
        QTest::newRow("выход") << "Ы" << "txtOut";
    }
    void Access_Keys()
    {
        QFETCH(QString, letter);
        QFETCH(QString, target);
        frmMenu* menu = Open_Menu();
        // The button is not the target of any row, so a focus found on the target afterwards must
        // have been moved by the key.
        Button(menu, "cmdAdd")->setFocus();
        auto* control = menu->findChild<QWidget*>(target);
        // The event goes to the widget with the focus, as from a keyboard: the key code of the
        // capital, the small letter as text, and Alt held down.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letter.at(0).unicode()),
                            letter.toLower(), Qt::AltModifier);
        QWidget* focus = QApplication::focusWidget();
        // A compound control such as the date picker may pass the focus to a widget inside it, so
        // a focus anywhere below the target counts too.
        QVERIFY(focus == control || control->isAncestorOf(focus));
    }

    void Read_Menu_Access_Key()
    {
        frmMenu* menu = Open_Menu();
        // Counts the clicks instead of looking at the result of a reading, so the test does not
        // depend on which menu is chosen in the list.
        int clicks = 0;
        connect(Button(menu, "cmdReadMenu"), &QPushButton::clicked, menu, [&clicks] { ++clicks; });
        Box(menu, "txtOut")->setFocus();
        QTest::sendKeyEvent(QTest::Click, Box(menu, "txtOut"), Qt::Key(QChar(u'З').unicode()), QStringLiteral("з"),
                            Qt::AltModifier);
        // Qt answers a button's access key with an animated click, which presses at once and sends
        // clicked() a moment later. An immediate comparison would still see 0.
        QTRY_COMPARE(clicks, 1);
    }

    // Compares the whole pop-up with a table, item by item, then shows that the items without an
    // export behind them cannot be run.
    void Popup_Items()
    {
        frmMenu* menu = Open_Menu();
        clsPopup_Menu* popup = Popup(menu);
        struct Item
        {
            QString Caption, Help;
            int Parent;
            bool Enabled;
            QString Key;
        };
        // The position in this list, counted from 1, is the item's number, and Parent refers to
        // such numbers: the first "&Excel" is item 4 with parent 3, "&Экспорт меню". A row put in
        // the middle moves the Parent values below it and the numbers 5, 10 and 13 used at the end
        // of the test.
        const QList<Item> expected = {
            {"&Сохранить", "Сохранить меню в базу", 0, true, ""},
            {"Пересчитать по текущим &ценам", "Пересчитать блюда меню по сегодняшним ценам и наценкам", 0, true, ""},
            {"&Экспорт меню", "Экспорт меню", 0, true, ""},
            {"&Excel", "в Excel", 3, true, ""},
            {"&Word", "в Word", 3, false, ""},
            {"&Очистить", "Очистить составленное меню", 0, true, ""},
            {"-", "", 0, true, ""},
            {"&Экспорт калькуляции", "Экспорт меню", 0, true, ""},
            {"&Excel", "в Excel", 8, true, ""},
            {"&Word", "в Word", 8, false, ""},
            {"Экспорт &всей калькуляции", "Экспорт меню", 0, true, ""},
            {"&Excel", "в Excel", 11, true, ""},
            {"&Word", "в Word", 11, false, ""},
            {"-", "", 0, true, ""},
            {"Корректировка цены", "", 0, false, "CorPrice"},
            {"-", "", 0, true, ""},
            {"Экспорт &требования", "Требование на продукты по порциям меню", 0, true, ""},
            {"по &продуктам", "Продукты всего меню", 17, true, ""},
            {"по &вариантам меню", "Продукты каждого варианта меню", 17, true, ""},
            {"Экспорт меню для са&йта", "Файл меню дня для сайта школы (ГГГГ-ММ-ДД-sm.xlsx)", 0, true, "SiteMenu"},
        };
        QCOMPARE(popup->Item_Count(), int(expected.size()));
        for (int n = 1; n <= popup->Item_Count(); ++n) {
            const Item& e = expected[n - 1];
            // A caption of "-" marks a separator. The other columns have no meaning for it, so the
            // loop goes on to the next item.
            QCOMPARE(popup->Is_Separator(n), e.Caption == QLatin1String("-"));
            if (popup->Is_Separator(n))
                continue;
            QCOMPARE(popup->Item_Caption(n), e.Caption);
            QCOMPARE(popup->Item_Help_Text(n), e.Help);
            QCOMPARE(popup->Item_Parent(n), e.Parent);
            QCOMPARE(popup->Item_Enabled(n), e.Enabled);
            QCOMPARE(popup->Item_Key(n), e.Key);
        }
        QCOMPARE(popup->Owner(), Tree_Widget(menu, "trvMenu"));
        QVERIFY(!popup->Flat());
        QVERIFY(!popup->Gradient_Highlight());

        // The three "&Word" items never run anything.
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        // A dish was added before this, so the refusal below cannot be put down to an empty menu.
        m_Messages.Clear();
        for (int n : {5, 10, 13})
            QVERIFY(!popup->Choose(n));
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
    }

    void Popup_Look_Settings()
    {
        // The look is taken from the settings when the window is made, so the values have to be
        // written before Open_Menu.
        Reg_Save_Section(frmMenu::Caption, QStringLiteral("Popup_Meh_XP"), QStringLiteral("True"));
        Reg_Save_Section(frmMenu::Caption, QStringLiteral("Popup_Meh_GradientHighlight"), QStringLiteral("True"));
        frmMenu* menu = Open_Menu();
        QVERIFY(Popup(menu)->Flat());
        QVERIFY(Popup(menu)->Gradient_Highlight());
        // The window is closed before the settings go back to False, so that the windows of the
        // later tests open with the plain look.
        Close_Menu();
        Reg_Save_Section(frmMenu::Caption, QStringLiteral("Popup_Meh_XP"), QStringLiteral("False"));
        Reg_Save_Section(frmMenu::Caption, QStringLiteral("Popup_Meh_GradientHighlight"), QStringLiteral("False"));
    }

    // The way a new user composes a menu.
    void User_Path()
    {
        frmMenu* menu = Open_Menu();
        QVERIFY(menu);
        // A menu for September, whose retentions the demo recipes' gross masses follow.
        Date(menu)->Set_Value(QDate(2024, 9, 2));
        // The date is set before the dish is added, because the dish's masses and price are worked
        // out for the date at the moment of adding.
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(QApplication::focusWidget(), Tree_Widget(menu, "trvBl"));

        clsTree_Adapter* tree = Menu_Tree(menu);
        QTreeWidgetItem* variant = Variant_Node(menu, 1);
        QCOMPARE(Child_Texts(*tree, variant), QStringList{Base_1});
        QTreeWidgetItem* group = tree->Child(variant, 1);
        // A group key is "smn", the variant and the group's number within that variant, four
        // digits each. A dish key is "blu", the variant and the dish's slot in Menu_Dishes; slots
        // run on across groups and variants and do not start again at 1.
        QCOMPARE(clsTree_Adapter::Node_Key(group), QStringLiteral("smn00010001"));
        QCOMPARE(clsTree_Adapter::Node_Image(group), Menu_Icon_Group);
        QCOMPARE(tree->Child_Count(group), 1);
        QTreeWidgetItem* dish = tree->Child(group, 1);
        QCOMPARE(clsTree_Adapter::Node_Key(dish), QStringLiteral("blu00010001"));
        QCOMPARE(clsTree_Adapter::Node_Image(dish), Menu_Icon_Dish);
        QCOMPARE(clsTree_Adapter::Node_Image(variant), Menu_Icon_Variant);
        // 150 of the recipe's 250/10 for the first sale point, worked out by hand from the demo
        // prices: each product's price per kilogram raised by its supplier's and the sale point's
        // markups, times its gross mass (the month's for the seasonal beet, potatoes and carrot),
        // 7,43 in all.
        QCOMPARE(clsTree_Adapter::Node_Text(dish), Borsch + QStringLiteral(" [7,43] [150]"));

        // The new dish is selected and can be seen; the sale point is locked.
        QCOMPARE(tree->Selected_Node(), dish);
        // Adding rebuilds part of the tree, so the view keeps the node of the newest dish; here it
        // has to be the very node that is selected.
        QCOMPARE(Tree_View(menu)->Last_Added_Node(), dish);
        QVERIFY(clsTree_Adapter::Expanded(variant));
        QVERIFY(clsTree_Adapter::Expanded(group));
        QVERIFY(!List(menu, "cboReal")->isEnabled());

        // Its masses are those of 150 out of the recipe's 250/10.
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->out, QStringLiteral("150"));
        const auto lines = Menu_Dishes(1);
        // The number of product lines in the borsch recipe. First_Card_Adds_Up lists ten units for
        // the same reason.
        QCOMPARE(lines->Count(), 10);
        // The recipe's output 250/10 counts as 260, so the first line's 40 shrinks to 40 × 150 /
        // 260, about 23,08.
        QCOMPARE(lines->Item(1)->clsProds()->Netto, 40.0 * 150 / 260);
        QCOMPARE(lines->Item(1)->clsProds()->ID, Base_1);

        // "<" takes it away again.
        Button(menu, "cmdDel")->click();
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        // The group went with its last dish: the variant has no child left, not even an empty
        // group.
        QCOMPARE(tree->Child_Count(Variant_Node(menu, 1)), 0);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
        QCOMPARE(Menu_Dishes.Upper(), 1);
        // The sale point is locked only while the menu holds a dish, because the prices were
        // worked out for that sale point.
        QVERIFY(List(menu, "cboReal")->isEnabled());
    }

    void Enter_In_Empty_Output()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(QApplication::focusWidget(), Tree_Widget(menu, "trvBl"));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        // With nothing typed the dish takes the recipe's own output, 250/10 added up to 260, and
        // its masses stay as in the recipe.
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->out, QStringLiteral("260"));
        QCOMPARE(Menu_Dishes(1)->Item(1)->clsProds()->Netto, 40.0);
    }

    // An output typed in parts is their sum, as a recipe's own; 0 keeps the recipe's output.
    void Output_In_Parts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("out");
        QTest::addColumn<double>("netto");   // of the borsch's first line, 40 at its own 250/10
        // The parts add up to 200, so the first line is 40 × 200 / 260, about 30,77. In the last
        // row 520 is twice 260 and the mass doubles to 80.
        QTest::newRow("parts") << "150/50" << "200" << 40.0 * 200 / 260;
        QTest::newRow("parts with a comma") << "120,5/10" << "130,5" << 40.0 * 130.5 / 260;
        QTest::newRow("zero") << "0" << "260" << 40.0;
        QTest::newRow("plain") << "520" << "520" << 80.0;
    }
    void Output_In_Parts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, out);
        QFETCH(double, netto);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), typed);
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->out, out);
        // The expected value and the program may multiply and divide in a different order, so the
        // last digits of the doubles can differ; the outputs themselves are compared as text.
        QVERIFY(std::fabs(Menu_Dishes(1)->Item(1)->clsProds()->Netto - netto) < 1e-9);
        // The tree shows the sum and not the parts: typed as 150/50, the node ends in "[200]".
        QVERIFY(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")))
                    .endsWith(QStringLiteral(" [") + out + QLatin1Char(']')));
    }

    // The output box typed as a user types it, then Enter adds the dish: the cases every number
    // field is typed with, the output read back from the dish added to the menu.
    void Typed_Output_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("out");  // 0: no dish added
        QTest::addColumn<bool>("refused");
        // The cases are shared by the tests of number fields; those meant for table cells only are
        // passed over. A case without a stored value becomes 0, which the test below reads as no
        // dish added.
        for (const Number_Case& c : Number_Cases(Number_Kind::Mass))
            if (!c.Cells_Only)
                QTest::newRow(qPrintable(c.Name)) << c.Keys << c.Stored.value_or(0) << c.Refused;
    }
    void Typed_Output()
    {
        QFETCH(QString, keys);
        QFETCH(double, out);
        QFETCH(bool, refused);
        frmMenu* menu = Open_Menu();
        Pick_Dish(menu, 1, QStringLiteral("борщ"));
        QTest::keyClick(Tree_Widget(menu, "trvBl"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Box(menu, "txtOut"));
        // The box is emptied with keys and not by clear(), so that the field sees the same events
        // as from a user before the keys of the case arrive.
        QTest::keyClick(Box(menu, "txtOut"), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(Type_Keys(QStringLiteral("⌫") + keys));
        QCOMPARE(m_Messages.Boxes.size(), refused ? 1 : 0);
        if (refused) {
            // Only the start of the message is fixed: it names the field, and the rest depends on
            // what was wrong with the entry.
            QVERIFY(m_Messages.Boxes[0].Text.startsWith(QStringLiteral("«Пересчет на выход»: ")));
            QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Exclamation);
        }
        // Nothing more can be read back for this case, so the part about the next dish is left
        // out.
        if (out == 0) {
            QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
            return;
        }
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        // The stored output is text and may use a decimal comma, so it is turned back into a
        // number before the comparison.
        QCOMPARE(Text_To_Number(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->out), std::optional<double>(out));
        // The next dish: Enter in the browser selects the output typed before, so that the keys
        // replace it.
        Pick_Dish(menu, 1, QStringLiteral("щи"));
        QTest::keyClick(Tree_Widget(menu, "trvBl"), Qt::Key_Return);
        QCOMPARE(Box(menu, "txtOut")->selectedText(), Box(menu, "txtOut")->text());
        QVERIFY(Type_Keys(QStringLiteral("120⏎")));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 2);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(2)->clsProds()->out, QStringLiteral("120"));
    }

    // The portions of a dish typed into their field, saved with the menu and read back from the
    // base; the tree and the totals show them.
    void Typed_Portions_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("refused");
        // An entry that stores nothing leaves the 7 which the test typed first, so 7 is the
        // expected value for such a case.
        for (const Number_Case& c : Number_Cases(Number_Kind::Count))
            if (!c.Cells_Only)
                QTest::newRow(qPrintable(c.Name)) << c.Keys << int(c.Stored.value_or(7)) << c.Refused;
    }
    void Typed_Portions()
    {
        QFETCH(QString, keys);
        QFETCH(int, stored);
        QFETCH(bool, refused);
        const QDate date(2031, 5, 20);
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(date);
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        auto* portions = Box(menu, "txtPortions");
        // The dish just added is the selected node, which is what makes the field available; no
        // portions have been given yet, so it is blank.
        QVERIFY(portions->isEnabled());
        QCOMPARE(portions->text(), QString());
        portions->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), portions);
        // A known good value goes in first. A refused entry must leave it standing, which could
        // not be seen if the field had been blank before.
        QVERIFY(Type_Keys(QStringLiteral("7⏎")));
        // Enter stores the number but keeps the focus in the field, so the keys of the case can
        // follow at once.
        QCOMPARE(QApplication::focusWidget(), portions);
        QCOMPARE(m_Messages.Boxes.size(), 0);
        QTest::keyClick(portions, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(Type_Keys(QStringLiteral("⌫") + keys));
        QCOMPARE(m_Messages.Boxes.size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY2(m_Messages.Boxes[0].Text.startsWith(QStringLiteral("«Порций»: ")), qPrintable(m_Messages.Boxes[0].Text));
            QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Exclamation);
        }
        // Whatever was typed, the field shows what the dish holds.
        QCOMPARE(portions->text(), QString::number(stored));
        QVERIFY(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")))
                    .endsWith(QStringLiteral(" × ") + QString::number(stored)));
        // The label is worked out again as soon as the portions change, not only when the menu is
        // saved.
        QVERIFY(Label(menu, "lblDayTotals")->text().startsWith(QStringLiteral("День: порций %1, ").arg(stored)));

        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QCOMPARE(m_Messages.Texts(), QStringList());
        // Reads the tables directly, so that a fault shared by saving and loading in the window
        // cannot hide. DISTINCT folds equal numbers into one row, so a single row means that the
        // menu rows found agree on one value.
        const QList<QVariantList> rows = Read_Rows(
            1, QStringLiteral("SELECT DISTINCT p.Portions FROM Menu m JOIN Menu_Portions p ON p.Menu_ID = m.ID WHERE m.Date = ?"),
            {Menu_Date_Text(date)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toInt(), stored);
        // The data rows all use the same date; removing the menu keeps one row's portions out of
        // the next row's query.
        Delete_Stored_Menu(date);
    }

    // The requirement of a menu without portions has nothing to list: said, nothing written.
    void Requirement_Without_Portions()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        m_Messages.Clear();
        // Choose returns true because the item was enabled and did run; that there was nothing to
        // export is told only by the message.
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Requirement_Products));
        QCOMPARE(m_Messages.Texts(), QStringList{"Нет блюд с порциями: укажите порции блюд меню и сохраните меню."});
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Требование на продукты"));
    }

    // The field is for dishes only: a variant or a group node leaves it disabled and empty.
    void Portions_Only_For_Dishes()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        auto* portions = Box(menu, "txtPortions");
        QVERIFY(portions->isEnabled());
        // The dish stays in the menu, only the selection moves up, so it is the kind of node
        // selected that switches the field off.
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 1));
        QVERIFY(!portions->isEnabled());
        QCOMPARE(portions->text(), QString());
        // A dish without portions adds none to the totals, so the variant shows 0 although it
        // holds a dish.
        QVERIFY(Label(menu, "lblVariantTotals")->text().startsWith(Menu_Names[0] + QStringLiteral(": порций 0, ")));
    }

    void Refused_Output_data()
    {
        QTest::addColumn<QString>("out");
        QTest::newRow("letters") << "абв";
        QTest::newRow("two commas") << "1,5,5";
        QTest::newRow("negative") << "-100";
        QTest::newRow("huge") << "0,0001e999";
    }
    // A refused output has to leave no trace: one box that names the field, no dish in the
    // workspace, no node in the tree and the sale point still free to choose.
    void Refused_Output()
    {
        QFETCH(QString, out);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), out);
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
        QVERIFY(m_Messages.Boxes[0].Text.startsWith(QStringLiteral("«Пересчет на выход»: ")));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
        QCOMPARE(Menu_Tree(menu)->Child_Count(Variant_Node(menu, 1)), 0);
        QVERIFY(List(menu, "cboReal")->isEnabled());
    }

    void Add_Refusals_data()
    {
        QTest::addColumn<bool>("menu_selected");
        // The number of the browser node to select, counted from 1 through the tree: 1 is the root
        // and 2 the first base below it.
        QTest::addColumn<int>("browser_node");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("no place in the menu")
            << false << 3 << "Необходимо выделить область вставки" << int(Msg_Icon::Information) << "Меню";
        QTest::newRow("the root") << true << 1 << "Добавлять можно только отдельные рецептуры" << int(Msg_Icon::None)
                                  << "Vorovededor";
        QTest::newRow("a base") << true << 2 << "Добавлять можно только отдельные рецептуры" << int(Msg_Icon::None)
                                << "Vorovededor";
    }
    void Add_Refusals()
    {
        QFETCH(bool, menu_selected);
        QFETCH(int, browser_node);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QString, title);
        frmMenu* menu = Open_Menu();
        // The refusal refreshes the lock: on an empty menu the list is free again.
        List(menu, "cboReal")->setEnabled(false);
        m_Messages.Clear();

        clsTree_Adapter* browser = Browser(menu)->Tree();
        // Both trees are set, since adding needs a recipe on one side and a place on the other.
        // Selecting null in the menu tree takes the selection away, which is the first row's case.
        browser->Select_Node(browser->Node_By_Number(browser_node));
        Menu_Tree(menu)->Select_Node(menu_selected ? Variant_Node(menu, 1) : nullptr);
        Button(menu, "cmdAdd")->click();
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QCOMPARE(m_Messages.Boxes[0].Text, text);
        QCOMPARE(int(m_Messages.Boxes[0].Icon), icon);
        QCOMPARE(m_Messages.Boxes[0].Title, title);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
        // The list was switched off by hand above, so finding it enabled proves that the refusal
        // itself refreshed the lock.
        QVERIFY(List(menu, "cboReal")->isEnabled());
    }

    void Product_Selected_Adds_Its_Dish()
    {
        frmMenu* menu = Open_Menu();
        Pick_Dish(menu, 1, QStringLiteral("борщ"));
        clsTree_Adapter* browser = Browser(menu)->Tree();
        QTreeWidgetItem* dish = browser->Selected_Node();
        QVERIFY(browser->Child_Count(dish) > 0);
        // A product node below the dish is selected, not the dish. Adding goes up to the dish that
        // holds the product, takes that whole recipe and moves the browser's selection to it.
        browser->Select_Node(browser->Child(dish, 2));
        Button(menu, "cmdAdd")->click();
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QCOMPARE(browser->Selected_Node(), dish);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->FullName, Borsch);
    }

    void Groups_And_Variants()
    {
        frmMenu* menu = Open_Menu();
        clsTree_Adapter* tree = Menu_Tree(menu);
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("200"));
        // The selected dish's variant takes the next one, in the same group.
        Add_Dish(menu, 1, QStringLiteral("щи"), QStringLiteral("200"));
        // Without a name this takes the first dish of base 2, and without an output the recipe's
        // own.
        Add_Dish(menu, 2, QString(), QString());
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        QTreeWidgetItem* variant = Variant_Node(menu, 1);
        QCOMPARE(Child_Texts(*tree, variant), (QStringList{Base_1, QStringLiteral("Школьное питание")}));
        QCOMPARE(tree->Child_Count(tree->Child(variant, 1)), 2);
        // A dish from another base opens a second group in the same variant, but its slot simply
        // goes on counting: the first dish of group 2 has slot 3.
        QCOMPARE(clsTree_Adapter::Node_Key(tree->Child(variant, 2)), QStringLiteral("smn00010002"));
        QCOMPARE(clsTree_Adapter::Node_Key(tree->Child(tree->Child(variant, 2), 1)), QStringLiteral("blu00010003"));

        // Removing the dish of slot 2 moves slot 3 down, with its price.
        const QString third_text = clsTree_Adapter::Node_Text(tree->Node_By_Key(QStringLiteral("blu00010003")));
        tree->Select_Node(tree->Node_By_Key(QStringLiteral("blu00010002")));
        Button(menu, "cmdDel")->click();
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        // Three dishes became two: slot 3 no longer exists and its dish now answers to the key of
        // slot 2 with the same text. Code that holds a dish key has to look it up anew after a
        // removal.
        QVERIFY(!tree->Node_By_Key(QStringLiteral("blu00010003")));
        QCOMPARE(clsTree_Adapter::Node_Text(tree->Node_By_Key(QStringLiteral("blu00010002"))), third_text);
        QCOMPARE(Menu_Dishes.Upper(), 2);
    }

    void Remove_Refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing") << "";
        QTest::newRow("variant") << "mmn0001";
        QTest::newRow("group") << "smn00010001";
    }
    void Remove_Refusals()
    {
        QFETCH(QString, key);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        m_Messages.Clear();
        // The blank key of the first row stands for no selection at all.
        Menu_Tree(menu)->Select_Node(key.isEmpty() ? nullptr : Menu_Tree(menu)->Node_By_Key(key));
        Button(menu, "cmdDel")->click();
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Удалить можно только блюдо"));
        QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        // The refused removal left the dish, and with it the lock on the sale point.
        QVERIFY(!List(menu, "cboReal")->isEnabled());
    }

    void Same_Named_Variants()
    {
        frmMenu* menu = Open_Menu();
        // The dish goes into variant 2 and variant 1 stays empty, which the renaming below depends
        // on.
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 2));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        // The variant is found by its name: with the first one named alike, the dish is not in it.
        Menu_Variants[0].Name = Menu_Variants[1].Name.toUpper();
        m_Messages.Clear();
        Button(menu, "cmdDel")->click();
        // The name given to variant 1 is in capitals and still matches, so case does not count.
        // The search stops at the first match, the empty variant 1, finds no such dish there and
        // refuses.
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Не удалось идентифицировать рецептуру")});
        QCOMPARE(Variant_Dishes(2)->colBludo()->Count(), 1);
    }

    void Sale_Point_Lock()
    {
        frmMenu* menu = Open_Menu();
        // Dishes only in the second variant, priced for the first sale point: the list stays
        // locked through the refresh of a save, so the menu cannot be stored under another
        // sale point with these prices.
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 2));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        // Runs the refresh of the lock by itself. It has to look at all variants: the first one is
        // empty here and would wrongly free the list.
        Navigation(menu)->Button();
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        Date(menu)->Set_Value(QDate(2030, 1, 9));
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        QVERIFY(!List(menu, "cboReal")->isEnabled());

        // A dish in the first variant as well; removing it leaves the second variant's dish,
        // which keeps the list locked; removing that one frees it.
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 1));
        Add_Dish(menu, 1, QStringLiteral("щи"), QString());
        // The second dish added has slot 2 although it is the first one in variant 1, because
        // slots are shared by all variants. The dish in variant 2 keeps slot 1 when slot 2 goes,
        // so its key below is still valid.
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010002")));
        Button(menu, "cmdDel")->click();
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00020001")));
        Button(menu, "cmdDel")->click();
        QVERIFY(List(menu, "cboReal")->isEnabled());

        // Clearing frees it too.
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 3));
        Add_Dish(menu, 1, QStringLiteral("щи"), QString());
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        // With false the menu is cleared without a question, so no answer has to be prepared.
        Commands(menu)->Clear_Menu(false);
        QVERIFY(List(menu, "cboReal")->isEnabled());
    }

    void Expanded_States()
    {
        frmMenu* menu = Open_Menu();
        clsTree_Adapter* tree = Menu_Tree(menu);
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 2));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        // The user folds the new dish's group and variant away again and opens the third variant.
        clsTree_Adapter::Set_Expanded(tree->Node_By_Key(QStringLiteral("smn00020001")), false);
        // Folded after the dish was added, because adding opens the variant and the group to show
        // the new node.
        clsTree_Adapter::Set_Expanded(Variant_Node(menu, 2), false);
        Menu_Tree(menu)->Select_Node(Variant_Node(menu, 3));
        Add_Dish(menu, 2, QString(), QString());
        // Gives the state remembered for a key, whether or not the node is open at the moment; a
        // key that was not met before counts as folded.
        QCOMPARE(Tree_View(menu)->ShowExpandByKey(QStringLiteral("mmn0003")), true);
        QCOMPARE(Tree_View(menu)->ShowExpandByKey(QStringLiteral("mmn0002")), false);
        QCOMPARE(Tree_View(menu)->ShowExpandByKey(QStringLiteral("unknown")), false);

        // A rebuild keeps what the user left.
        Tree_View(menu)->Generate_Tree_Menu();
        // The rebuild makes new nodes, so they are fetched again by position and key instead of
        // keeping pointers from before.
        QVERIFY(!clsTree_Adapter::Expanded(Variant_Node(menu, 2)));
        QVERIFY(!clsTree_Adapter::Expanded(tree->Node_By_Key(QStringLiteral("smn00020001"))));
        QVERIFY(clsTree_Adapter::Expanded(Variant_Node(menu, 3)));
        QVERIFY(clsTree_Adapter::Expanded(tree->Node_By_Key(QStringLiteral("smn00030001"))));
        // Positions count from 1. Variant 1 has nothing below it here, so variant 2 comes second.
        QCOMPARE(clsMenu_Tree_View::GetIndexByKey(QStringLiteral("mmn0002"), *tree), 2);
        QCOMPARE(clsMenu_Tree_View::GetIndexByKey(QStringLiteral("blu00030002"), *tree),
                 tree->Node_Count());
        // This is a real key with its last digit cut off. It has to give -1, so keys are compared
        // whole and not by their beginning.
        QCOMPARE(clsMenu_Tree_View::GetIndexByKey(QStringLiteral("blu0003000"), *tree), -1);
        // States are remembered once per key.
        QStringList keys;
        for (const auto& [key, flag] : Tree_View(menu)->Expand_States())
            keys << key;
        // removeDuplicates returns how many entries it took out, so 0 means that no key was there
        // twice.
        QCOMPARE(keys.removeDuplicates(), 0);
    }

    void Right_Click_Popup_data()
    {
        QTest::addColumn<QString>("selected");
        // Whether the price correction can be chosen: only a dish has a price of its own to
        // correct, not a group or a variant.
        QTest::addColumn<bool>("correction");
        QTest::newRow("dish") << "blu00010001" << true;
        QTest::newRow("group") << "smn00010001" << false;
        QTest::newRow("variant") << "mmn0002" << false;
    }
    void Right_Click_Popup()
    {
        QFETCH(QString, selected);
        QFETCH(bool, correction);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        clsTree_Adapter* tree = Menu_Tree(menu);
        QTreeWidgetItem* node = tree->Node_By_Key(selected);
        tree->Select_Node(node);

        // A right click on another node opens the menu for the selected one and selects nothing.
        QTreeWidgetItem* other = Variant_Node(menu, 3);
        // The centre of the third variant's row in viewport coordinates, so the click falls on a
        // node other than the one selected.
        const QPoint at = Tree_Widget(menu, "trvMenu")->visualItemRect(other).center();
        bool opened = false;
        // Set up before the click because the click returns only after the menu has closed. The
        // enabled state is looked at inside, while the menu is open, since it is set for the
        // selected node on opening.
        When_Popup_Opens([&](QMenu* popup) {
            opened = popup == Popup(menu)->Menu();
            QCOMPARE(Popup(menu)->Item_Enabled(clsMenu_Commands::Item_CorPrice), correction);
        });
        QTest::mouseClick(Tree_Widget(menu, "trvMenu")->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // Were the check never called, the comparisons inside it would be passed over in silence;
        // this line makes that a failure.
        QVERIFY(opened);
        QCOMPARE(tree->Selected_Node(), node);

        // The context-menu key opens it as well.
        opened = false;
        When_Popup_Opens([&](QMenu* popup) { opened = popup == Popup(menu)->Menu(); });
        QTest::keyClick(Tree_Widget(menu, "trvMenu"), Qt::Key_Menu);
        QVERIFY(opened);
        QCOMPARE(tree->Selected_Node(), node);
    }

    void Clear_Empty_Menu()
    {
        frmMenu* menu = Open_Menu();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Clear));
        // The item shows its box even when there is no dish to lose.
        QCOMPARE(m_Messages.Boxes.size(), 1);
        clsTree_Adapter* tree = Menu_Tree(menu);
        QCOMPARE(Child_Texts(*tree, nullptr), Menu_Names);
        QCOMPARE(tree->Node_Count(), Menu_Names.size());
        // Opening found image 0 on the same node; the variant icon shows that clearing built the
        // tree again.
        QCOMPARE(clsTree_Adapter::Node_Image(Variant_Node(menu, 1)), Menu_Icon_Variant);
        QCOMPARE(tree->Selected_Node(), Variant_Node(menu, 1));
        QCOMPARE(Menu_Dishes.Upper(), 1);
        QVERIFY(List(menu, "cboReal")->isEnabled());
    }

    void Clear_Asks()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        m_Messages.Clear();

        // No has to leave everything as it was: the dish, and with it the lock on the sale point.
        m_Messages.Answer(Msg_Answer::No);
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Clear));
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Активное меню удалится,\nпродолжить?"));
        QCOMPARE(m_Messages.Boxes[0].Buttons, Msg_Buttons::Yes_No);
        QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Information);
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Разработка меню"));
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        QVERIFY(!List(menu, "cboReal")->isEnabled());

        m_Messages.Answer(Msg_Answer::Yes);
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Clear));
        // The messages were not cleared between the two runs, so the second question makes it two
        // boxes.
        QCOMPARE(m_Messages.Boxes.size(), 2);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
        QCOMPARE(Menu_Dishes.Upper(), 1);
        QCOMPARE(Menu_Tree(menu)->Node_Count(), Menu_Names.size());
        QCOMPARE(Menu_Tree(menu)->Selected_Node(), Variant_Node(menu, 1));
        QVERIFY(List(menu, "cboReal")->isEnabled());

        // Clearing after a menu with fewer variants brings them all back.
        Menu_Variants.resize(1);
        // The list of variants and the array of their dishes have to be cut to the same length
        // before the tree is built from them.
        Variant_Dishes.Resize(1);
        Tree_View(menu)->Generate_Tree_Menu();
        Commands(menu)->Clear_Menu(false);
        // Clearing goes back to the full list of names and does not just empty the variants at
        // hand, so one variant becomes all of them again.
        QCOMPARE(Menu_Tree(menu)->Node_Count(), Menu_Names.size());
        QCOMPARE(int(Menu_Variants.size()), int(Menu_Names.size()));
    }

    void Sale_Point_Codes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<qlonglong>("code");
        // Positions count from 1, unlike the index of the list box, so 0 means that nothing is
        // chosen. Both 0 and 4, one past the three demo sale points, give -1 and a message.
        QTest::newRow("none chosen") << 0 << qlonglong(-1);
        QTest::newRow("first") << 1 << qlonglong(1);
        QTest::newRow("last") << 3 << qlonglong(3);
        QTest::newRow("past the end") << 4 << qlonglong(-1);
    }
    void Sale_Point_Codes()
    {
        QFETCH(int, position);
        QFETCH(qlonglong, code);
        // A static call that needs no menu window: the sale points were loaded when the program
        // started.
        QCOMPARE(clsMenu_Navigation::ShowKodReal(position), code);
        if (code == -1) {
            QCOMPARE(m_Messages.Boxes.size(), 1);
            QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Ошибка, точка реализации отсутствует в списке"));
            QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Vorovededor"));
        } else {
            QCOMPARE(m_Messages.Boxes.size(), 0);
        }
    }

    void Save_And_Read()
    {
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(QDate(2031, 3, 14));
        // The sale point is chosen before the first dish, because adding one locks the list.
        List(menu, "cboReal")->setCurrentIndex(1);
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        // The node text holds name, price and output together, so comparing it after the reading
        // covers all three.
        const QString shown = clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")));
        m_Messages.Clear();
        QVERIFY(Commands(menu)->Menu_Changed());
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        // The empty variants are passed over without a word; the status line says what was stored.
        QCOMPARE(m_Messages.Texts(), QStringList());
        QCOMPARE(Main()->Status_Label()->text(), QStringLiteral("Меню на 14.03.2031 сохранено: 1 вариант, 1 блюдо"));
        QVERIFY(!Commands(menu)->Menu_Changed());
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        Close_Menu();

        // The stored date is listed when the window opens again and reads the menu back.
        menu = Open_Menu();
        // Without flags findText wants the whole entry and gives -1 when there is none, so the
        // date and the sale point both have to be right.
        const int entry = List(menu, "cboMenu")->findText(QStringLiteral("14.03.2031 — Буфет"));
        QVERIFY(entry >= 0);
        List(menu, "cboMenu")->setCurrentIndex(entry);
        List(menu, "cboReal")->setCurrentIndex(1);
        m_Messages.Clear();
        QTest::mouseClick(Button(menu, "cmdReadMenu"), Qt::LeftButton);
        QVERIFY2(m_Messages.Texts().isEmpty(), qPrintable(m_Messages.Texts().join(u'|')));
        // The window opened on today's date; reading the menu moved it to the date the menu was
        // stored for.
        QCOMPARE(Date(menu)->Value(), QDate(2031, 3, 14));
        QCOMPARE(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001"))), shown);
        QCOMPARE(Menu_Tree(menu)->Selected_Node(), Variant_Node(menu, 1));
        QCOMPARE(Commands(menu)->Read_Menu_Names(), QStringList{Menu_Names[0]});
        // Only the stored variant is back; the list is locked by its dish.
        QCOMPARE(Menu_Tree(menu)->Child_Count(nullptr), 1);
        QVERIFY(!List(menu, "cboReal")->isEnabled());
    }

    // The date list tells stored menus of one date apart by their sale points; a menu of
    // another sale point is read into an empty workspace, the sale point switched to it.
    void Dates_Of_Two_Sale_Points()
    {
        const QDate date(2027, 1, 20);
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(date);
        // The school is stored before the canteen, the reverse of the order expected in the list,
        // so the list cannot owe its order to the order of saving.
        for (int point : {2, 0}) {
            // The dish of the first pass would keep the sale point locked and would be stored
            // again for the other one. On the first pass this does nothing.
            Clear_Empty(menu);
            List(menu, "cboReal")->setCurrentIndex(point);
            Add_Dish(menu, 1, point == 2 ? QStringLiteral("щи") : QStringLiteral("борщ"), QString());
            QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        }
        Close_Menu();

        menu = Open_Menu();
        QStringList entries;
        int school = -1;
        for (int i = 0; i < List(menu, "cboMenu")->count(); ++i) {
            if (List(menu, "cboMenu")->itemText(i).startsWith(QStringLiteral("20.01.2027")))
                entries << List(menu, "cboMenu")->itemText(i);
            // The index is kept because two entries start with the same date, and a search by date
            // alone could pick the canteen's.
            if (List(menu, "cboMenu")->itemText(i) == QStringLiteral("20.01.2027 — Школа №5"))
                school = i;
        }
        QCOMPARE(List(menu, "cboMenu")->itemText(0), QStringLiteral("02.09.2024 — Столовая №1"));
        QCOMPARE(entries, (QStringList{QStringLiteral("20.01.2027 — Столовая №1"), QStringLiteral("20.01.2027 — Школа №5")}));
        QCOMPARE(List(menu, "cboReal")->currentIndex(), 0);

        // With a dish in the workspace the sale point stays, and the box says why.
        Add_Dish(menu, 2, QString(), QString());
        // Kept to show below that the refused reading left the composed dish as it was.
        const QString composed = clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")));
        List(menu, "cboMenu")->setCurrentIndex(school);
        m_Messages.Clear();
        Button(menu, "cmdReadMenu")->click();
        QCOMPARE(m_Messages.Texts(), QStringList{QString::fromUtf8("Меню на 20.01.2027 составлено для «Школа №5»\nПока в "
                                                                   "меню есть блюда, точку реализации сменить нельзя: "
                                                                   "очистите меню, чтобы загрузить это")});
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
        // The refusal comes before anything is replaced: neither the sale point nor the dish has
        // moved.
        QCOMPARE(List(menu, "cboReal")->currentIndex(), 0);
        QCOMPARE(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001"))), composed);

        // Empty, the workspace takes it and the sale point follows.
        Clear_Empty(menu);
        m_Messages.Clear();
        Button(menu, "cmdReadMenu")->click();
        QCOMPARE(m_Messages.Texts(), QStringList());
        // Reading set the sale point itself, from the first to the third; the dishes read then
        // lock it there.
        QCOMPARE(List(menu, "cboReal")->currentIndex(), 2);
        QVERIFY(!List(menu, "cboReal")->isEnabled());
        QVERIFY(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001"))).startsWith(u"Щи"));

        // The menu of the selected sale point reads as it always did, over the dishes there.
        List(menu, "cboMenu")->setCurrentIndex(school);
        Button(menu, "cmdReadMenu")->click();
        QCOMPARE(m_Messages.Texts(), QStringList());
        Close_Menu();
        // Takes away both menus of the date with one statement.
        Delete_Stored_Menu(date);
    }

    // After "<" the dish below the removed one in its variant is selected (its slot renumbered),
    // or the variant when none follows, so that ">" and "<" work again at once.
    void Selection_After_Removal_data()
    {
        QTest::addColumn<int>("removed");           // slot of the dish removed
        QTest::addColumn<QString>("selected");      // text of the node selected afterwards
        QTest::addColumn<QString>("selected_key");
        // The three dishes have slots 1 and 2 in the first group and 3 in the second. Without slot
        // 1 the next dish moves into slot 1; without slot 2 the dish of base 2 moves from 3 to 2
        // and is selected across the group's border; after slot 3 nothing follows, so the variant
        // is selected.
        QTest::newRow("first of its group") << 1 << "щи" << "blu00010001";
        QTest::newRow("last of a group") << 2 << "base 2" << "blu00010002";
        QTest::newRow("last of the variant") << 3 << "variant" << "mmn0001";
    }
    void Selection_After_Removal()
    {
        QFETCH(int, removed);
        QFETCH(QString, selected);
        QFETCH(QString, selected_key);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        Add_Dish(menu, 1, QStringLiteral("щи"), QString());
        Add_Dish(menu, 2, QString(), QString());
        clsTree_Adapter* tree = Menu_Tree(menu);
        // The first dish of base 2 was picked without a name, so its name is taken from the
        // workspace, and before the removal, while it is still item 3.
        const QString base_2_dish = Variant_Dishes(1)->colBludo()->Item(3)->clsProds()->FullName;
        tree->Select_Node(tree->Node_By_Key(QStringLiteral("blu0001") + Code4(removed)));
        m_Messages.Clear();
        QTest::mouseClick(Button(menu, "cmdDel"), Qt::LeftButton);
        QCOMPARE(m_Messages.Texts(), QStringList());
        QTreeWidgetItem* node = tree->Selected_Node();
        QCOMPARE(clsTree_Adapter::Node_Key(node), selected_key);
        if (selected == "variant")
            QCOMPARE(node, Variant_Node(menu, 1));
        else
            QVERIFY(clsTree_Adapter::Node_Text(node).startsWith(selected == "щи" ? QStringLiteral("Щи") : base_2_dish));

        // At once "<" again removes the dish now selected, or ">" adds to its variant.
        const int before = Variant_Dishes(1)->colBludo()->Count();
        if (selected == "variant") {
            // Picking touches only the browser, so the variant selected by the removal is still
            // the place where ">" inserts.
            Pick_Dish(menu, 1, QStringLiteral("борщ"));
            QTest::mouseClick(Button(menu, "cmdAdd"), Qt::LeftButton);
            QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), before + 1);
        } else {
            QTest::mouseClick(Button(menu, "cmdDel"), Qt::LeftButton);
            QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), before - 1);
        }
        QCOMPARE(m_Messages.Texts(), QStringList());
    }

    // Closing with dishes added, removed or repriced since the last save or read asks first.
    void Close_Asks_About_Unsaved_Menu_data()
    {
        // The word tells the test which steps to take before closing. "none" adds no dish at all;
        // all the others start with two.
        QTest::addColumn<QString>("change");    // what was done before closing
        QTest::addColumn<int>("answer");        // 0 Нет, 1 Да, 2 Отмена
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("nothing done") << "none" << 0 << false << true << false;
        QTest::newRow("added, Нет") << "add" << 0 << true << true << false;
        QTest::newRow("added, Да") << "add" << 1 << true << true << true;
        QTest::newRow("added, Отмена") << "add" << 2 << true << false << false;
        QTest::newRow("added and saved") << "save" << 0 << false << true << true;
        // The reprice row saves first and then changes a price, so Да has to store the menu a
        // second time over the first.
        QTest::newRow("saved, then repriced") << "reprice" << 1 << true << true << true;
        // Cancelled, the window stays open, but stored is true: the menu saved before the removal
        // is still in the base.
        QTest::newRow("saved, then one removed") << "remove" << 2 << true << false << true;
        QTest::newRow("added and cleared") << "clear" << 0 << false << true << false;
        QTest::newRow("read back untouched") << "read" << 0 << false << true << true;
        QTest::newRow("closing the program, Отмена") << "program" << 2 << true << false << false;
    }
    void Close_Asks_About_Unsaved_Menu()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(bool, stored);
        const QDate date(2032, 5, 17);
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(date);
        if (change != "none") {
            Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
            Add_Dish(menu, 1, QStringLiteral("щи"), QString());
        }
        // These four need a stored menu to start from; the save also marks the menu as unchanged,
        // so a later question can come only from the step that follows.
        if (change == "save" || change == "reprice" || change == "remove" || change == "read")
            QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Save));
        if (change == "reprice") {
            Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")));
            // The price is prepared before the command, because the command asks for it at once.
            m_Messages.Type(QStringLiteral("99"));
            Commands(menu)->cPMenu_Click(clsMenu_Commands::Item_CorPrice);
        } else if (change == "remove") {
            Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010002")));
            Button(menu, "cmdDel")->click();
        } else if (change == "clear") {
            m_Messages.Answer(Msg_Answer::Yes);
            Commands(menu)->cPMenu_Click(clsMenu_Commands::Item_Clear);
        } else if (change == "read") {
            // Read back in a fresh window, the menu counts as unchanged, though the workspace is
            // full of dishes.
            Close_Menu();
            menu = Open_Menu();
            List(menu, "cboMenu")->setCurrentIndex(List(menu, "cboMenu")->findText(Menu_Date_Text(date), Qt::MatchStartsWith));
            Button(menu, "cmdReadMenu")->click();
            // Both dishes come from base 1, so the variant has one child, their group.
            QCOMPARE(Menu_Tree(menu)->Child_Count(Variant_Node(menu, 1)), 1);
        }
        // The steps above may have shown boxes of their own; the answer is prepared after the
        // clearing, and only when a question is expected.
        m_Messages.Clear();
        if (asked)
            m_Messages.Answer(answer == 0 ? Msg_Answer::No : answer == 1 ? Msg_Answer::Yes : Msg_Answer::Cancel);
        // The program row closes the main window, which has to ask its menu window first. In both
        // branches close() returns false when the user cancels.
        if (change == "program")
            QCOMPARE(Main()->close(), closed);
        else
            QCOMPARE(menu->close(), closed);

        if (asked) {
            QVERIFY(!m_Messages.Boxes.isEmpty());
            QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Сохранить меню?"));
            QCOMPARE(m_Messages.Boxes[0].Buttons, Msg_Buttons::Yes_No_Cancel);
            QCOMPARE(m_Messages.Boxes[0].Icon, Msg_Icon::Question);
            QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
        } else {
            QCOMPARE(m_Messages.Texts(), QStringList());
        }
        if (closed) {
            QTRY_VERIFY(!Main()->Child_Window(Main_Command::Menu));
        } else {
            QVERIFY(menu->isVisible());
            QVERIFY(Main()->isVisible());
            // After a cancel the very same window is still there, not one opened again.
            QCOMPARE(Main()->Child_Window(Main_Command::Menu), menu);
        }
        // Looks in the base and not in the window's list, which was filled earlier and may already
        // be gone.
        bool found = false;
        for (const QString& entry : Load_Menu_Dates())
            found = found || entry.startsWith(Menu_Date_Text(date));
        QCOMPARE(found, stored);
        // What a Да stored is the menu as it was when the window closed.
        if (stored && change == "reprice") {
            Close_Menu();
            // The reopened window reads the menu back, and the price typed just before closing has
            // to be in it, not the one saved first.
            menu = Open_Menu();
            List(menu, "cboMenu")->setCurrentIndex(List(menu, "cboMenu")->findText(Menu_Date_Text(date), Qt::MatchStartsWith));
            Button(menu, "cmdReadMenu")->click();
            QVERIFY(clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")))
                        .contains(QStringLiteral("[99,00]")));
        }
        // In the cancelled rows the window is still open with unsaved changes; it is closed with
        // Нет first, then the stored menu is removed.
        Close_Menu();
        Delete_Stored_Menu(date);
    }

    void Read_Asks_About_Unsaved_Menu_data()
    {
        // The same codes as for closing: 0 Нет, 1 Да, 2 Отмена.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("stored");
        // Нет and Да both go on to read the other menu and differ only in whether the composed one
        // was stored first. Only Отмена keeps the workspace.
        QTest::newRow("Нет") << 0 << true << false;
        QTest::newRow("Да") << 1 << true << true;
        QTest::newRow("Отмена") << 2 << false << false;
    }
    // Reading a stored menu over dishes not yet saved asks first, as closing does.
    void Read_Asks_About_Unsaved_Menu()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, stored);
        const QDate date(2032, 6, 3);
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(date);
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        // Sums up the workspace as the number of nodes and the text of the first dish. The node is
        // looked up at each call, because a reading builds the tree anew and would leave an old
        // pointer dangling.
        const auto composed = [menu] {
            return std::pair(Menu_Tree(menu)->Node_Count(),
                             clsTree_Adapter::Node_Text(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001"))));
        };
        const auto before = composed();
        List(menu, "cboMenu")->setCurrentIndex(List(menu, "cboMenu")->findText(QStringLiteral("02.09.2024 — Столовая №1")));
        m_Messages.Clear();
        m_Messages.Answer(answer == 0 ? Msg_Answer::No : answer == 1 ? Msg_Answer::Yes : Msg_Answer::Cancel);
        Button(menu, "cmdReadMenu")->click();

        QVERIFY(!m_Messages.Boxes.isEmpty());
        QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Сохранить меню?"));
        QCOMPARE(m_Messages.Boxes[0].Buttons, Msg_Buttons::Yes_No_Cancel);
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Меню"));
        // The date tells which menu the window holds: that of the demo menu after a reading, or
        // the one set above after a cancel.
        QCOMPARE(Date(menu)->Value(), replaced ? QDate(2024, 9, 2) : date);
        QCOMPARE(composed() == before, !replaced);
        bool found = false;
        for (const QString& entry : Load_Menu_Dates())
            found = found || entry.startsWith(Menu_Date_Text(date));
        QCOMPARE(found, stored);
        // The window now holds what is stored: closing asks nothing.
        m_Messages.Clear();
        // After a cancel the dishes are still unsaved and closing would ask, so this check is made
        // only when the menu was replaced.
        if (replaced) {
            QVERIFY(menu->close());
            QCOMPARE(m_Messages.Texts(), QStringList());
        }
        Close_Menu();
        Delete_Stored_Menu(date);
    }

    void Price_Correction_data()
    {
        QTest::addColumn<int>("gesture");
        // The test turns these numbers into the three ways a user can reach the correction; all
        // have to end in the same prompt and the same price.
        QTest::newRow("double-click") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("pop-up") << 2;
    }
    void Price_Correction()
    {
        QFETCH(int, gesture);
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QStringLiteral("150"));
        clsTree_Adapter* tree = Menu_Tree(menu);
        QTreeWidgetItem* dish = tree->Node_By_Key(QStringLiteral("blu00010001"));
        tree->Select_Node(dish);
        m_Messages.Clear();
        // Prepared before the gesture, since each of them raises the prompt at once.
        m_Messages.Type(QStringLiteral("100"));
        const QRect place = Tree_Widget(menu, "trvMenu")->visualItemRect(dish);
        switch (gesture) {
        case 0:
            // A double-click as the window system delivers it: a click, then the second press.
            QTest::mouseClick(Tree_Widget(menu, "trvMenu")->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QTest::mouseDClick(Tree_Widget(menu, "trvMenu")->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            break;
        case 1: QTest::keyClick(Tree_Widget(menu, "trvMenu"), Qt::Key_Return); break;
        // The correction item starts out disabled and is switched on when the pop-up opens over a
        // selected dish. So the menu is opened by a right click and closed again, and only then is
        // the item chosen.
        default:
            When_Popup_Opens([](QMenu*) {});
            QTest::mouseClick(Tree_Widget(menu, "trvMenu")->viewport(), Qt::RightButton, Qt::NoModifier, place.center());
            QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_CorPrice));
            break;
        }
        QCOMPARE(m_Messages.Boxes.size(), 1);
        QVERIFY(m_Messages.Boxes[0].Is_Prompt);
        QCOMPARE(m_Messages.Boxes[0].Text, QStringLiteral("Введите стоимость готового изделия:"));
        QCOMPARE(m_Messages.Boxes[0].Title, QStringLiteral("Корректировка цены"));
        // The correction may have built the tree again, so the node is fetched anew by its key
        // before its text is read.
        dish = tree->Node_By_Key(QStringLiteral("blu00010001"));
        QCOMPARE(clsTree_Adapter::Node_Text(dish), Borsch + QStringLiteral(" [100,00] [150]"));
        QCOMPARE(tree->Selected_Node(), dish);
    }

    void Price_Correction_Not_On_Groups()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("smn00010001")));
        m_Messages.Clear();
        // The correction is tried by key and then by calling the command directly, past the
        // disabled item. Neither may show a prompt for a group.
        QTest::keyClick(Tree_Widget(menu, "trvMenu"), Qt::Key_Return);
        Commands(menu)->cPMenu_Click(clsMenu_Commands::Item_CorPrice);
        QCOMPARE(m_Messages.Texts(), QStringList());
    }

    void Costing_Of_A_Group()
    {
        frmMenu* menu = Open_Menu();
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("smn00010001")));
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Export_Calc_Excel));
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("Просмотр группы недоступен")});
    }

    // A new user's first card from the demo bases, the scales left at their defaults: another
    // program reading the stored workbook finds price × norm = sum on every line and the unit
    // after every norm (kilograms, the oil in litres).
    void First_Card_Adds_Up()
    {
        QTemporaryDir out;
        // Sends the export into a folder of the test's own. The setting is removed right after the
        // export and before the files are looked at, so a later failure does not leave it to other
        // tests.
        Reg_Save(Sections::Documents, QStringLiteral("Export_Folder"), out.path());
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(QDate(2024, 9, 2));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")));
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Export_Calc_Excel));
        Reg_Delete(Sections::Documents, QStringLiteral("Export_Folder"));
        QCOMPARE(m_Messages.Texts(), QStringList());
        const QStringList cards = QDir(out.path()).entryList({QStringLiteral("calc_*.xlsx")}, QDir::Files, QDir::Name);
        QCOMPARE(cards.size(), 1);

        // One unit for each of the ten lines of the borsch, in their order; index 6, the seventh
        // line, is the oil.
        QStringList units(10, QStringLiteral("кг"));
        units[6] = QStringLiteral("л");
        QProcess read;
        read.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(KOLMIRT_CARD_LINES), out.filePath(cards.first()), QStringLiteral("8"),
                               QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("L")}
                       + units);
        QVERIFY(read.waitForFinished(60000));
        // The exit status comes first, because the exit code means nothing after a crash. When the
        // script fails, its output becomes the failure message.
        QVERIFY2(read.exitStatus() == QProcess::NormalExit && read.exitCode() == 0,
                 qPrintable(QString::fromUtf8(read.readAllStandardOutput() + read.readAllStandardError())));
    }

    // The day's portions typed and the requirement exported by variant, as a cook does it: each
    // product of the borsch once, its sum its line's cost 100 times, the totals their sum.
    void Requirement_Of_Typed_Portions()
    {
        QTemporaryDir out;
        Reg_Save(Sections::Documents, QStringLiteral("Export_Folder"), out.path());
        frmMenu* menu = Open_Menu();
        Date(menu)->Set_Value(QDate(2024, 9, 2));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        Menu_Tree(menu)->Select_Node(Menu_Tree(menu)->Node_By_Key(QStringLiteral("blu00010001")));
        Box(menu, "txtPortions")->setFocus();
        // The number belongs to the dish selected in the tree, so the dish is selected before the
        // field is filled; Enter is what passes the number on.
        QVERIFY(Type_Keys(QStringLiteral("100⏎")));
        m_Messages.Clear();
        QVERIFY(Popup(menu)->Choose(clsMenu_Commands::Item_Requirement_Variants));
        Reg_Delete(Sections::Documents, QStringLiteral("Export_Folder"));
        QCOMPARE(m_Messages.Texts(), QStringList());
        const QStringList books = QDir(out.path()).entryList({QStringLiteral("trebovanie_*.xlsx")}, QDir::Files);
        // The folder is new and empty, so the numbering starts at 001. The PDF checked next has
        // the same number as its workbook.
        QCOMPARE(books, QStringList{"trebovanie_001.xlsx"});
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("trebovanie_001.pdf"))));

        QProcess read;
        read.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KOLMIRT_REQUIREMENT_CELLS), out.filePath(books.first())});
        QVERIFY(read.waitForFinished(60000) && read.exitCode() == 0);
        // Column B and F of each row from 8 on.
        QMap<int, QString> names;
        QMap<int, double> sums;
        // Each line of the script's output is an address, a blank and the value. An asterisk in
        // the address is dropped, and "B8" then gives row 8; taking the row from the second
        // character on works for columns of one letter only.
        for (const QString& cell : QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString address = cell.section(u' ', 0, 0).remove(u'*');
            const int row = address.mid(1).toInt();
            if (row < 8)
                continue;
            // A name may hold blanks, so everything after the address is taken; a sum is just the
            // second word.
            if (address.startsWith(u'B'))
                names[row] = cell.section(u' ', 1);
            else if (address.startsWith(u'F'))
                sums[row] = cell.section(u' ', 1, 1).toDouble();
        }
        QCOMPARE(names.value(8), Menu_Names[0]);
        // The cost of a line for one portion times the 100 portions typed. It is added up by name,
        // so a product used on two lines of the recipe gives one expected sum.
        QMap<QString, double> expected;
        for (const auto& entry : *Menu_Dishes(1))
            expected[entry->clsProds()->FullName] += 100 * entry->clsProds()->En;
        double total = 0;
        int products = 0;
        // The map runs in row order. Rows whose name is not a product of the dish, such as the
        // variant's heading and the totals, are passed over.
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (!expected.contains(it.value()))
                continue;
            ++products;
            // Leaves room for a sum rounded to hundredths, which is off by at most 0,005.
            QVERIFY2(std::abs(sums.value(it.key()) - expected[it.value()]) < 0.006, qPrintable(it.value()));
            total += sums.value(it.key());
        }
        // A product missing from the sheet makes the count too small, and one listed twice makes
        // it too large.
        QCOMPARE(products, int(expected.size()));
        // The last row with a name is the grand total and the one above it the variant's. With one
        // variant both cover the same products, so the sums added up here have to equal the grand
        // total.
        const int last = names.lastKey();
        QCOMPARE(names.value(last), QStringLiteral("Итого"));
        QVERIFY(std::abs(sums.value(last) - total) < 0.001);
        QCOMPARE(names.value(last - 1), QStringLiteral("Итого по варианту «%1»").arg(Menu_Names[0]));
    }

    void Reopening()
    {
        frmMenu* menu = Open_Menu();
        // A window that opened maximised would not take the geometry set on the next line.
        menu->showNormal();
        menu->setGeometry(Twips_To_Pixels(300), Twips_To_Pixels(450), Twips_To_Pixels(10500), Twips_To_Pixels(6000));
        Add_Dish(menu, 1, QStringLiteral("борщ"), QString());
        // The size is in the settings while the window is still open, so it is written on resizing
        // and not on closing. It is stored in twips and has to be converted before it is compared
        // with pixels.
        QCOMPARE(Reg_Get_Section(frmMenu::Caption, QStringLiteral("Width")), QString::number(Pixels_To_Twips(menu->width())));
        const QRect geometry = menu->geometry();
        Close_Menu();

        menu = Open_Menu();
        QCOMPARE(menu->geometry(), geometry);
        // Only the place and size of the window come back; the dish was not saved and is gone, and
        // the workspace is as empty as on a first opening.
        QCOMPARE(Menu_Tree(menu)->Child_Count(Variant_Node(menu, 1)), 0);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 0);
        QCOMPARE(Menu_Dishes.Upper(), 1);
        QVERIFY(List(menu, "cboReal")->isEnabled());

        // A maximised window opens maximised.
        menu->showMaximized();
        // The state too is written as soon as it changes, with "2" for maximised.
        QCOMPARE(Reg_Get_Section(frmMenu::Caption, QStringLiteral("WindowState")), QStringLiteral("2"));
        Close_Menu();
        menu = Open_Menu();
        QVERIFY(menu->isMaximized());
        // Puts the remembered state back to a normal window.
        menu->showNormal();
    }
};

// Makes the QApplication and runs the private slots, each once per row of its _data function where
// it has one. The include below brings in the code moc generates, which is needed because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tstFrm_Menu)
#include "test_frm_menu.moc"
