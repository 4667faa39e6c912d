// Every name the program stores outside the product window, typed as a user types it into
// the window that stores it (suppliers, sale points, menu variants, recipe bases, dishes), and
// read back from where it is stored: one table of the cases that matter for a name.

#include "support/connected_test_bases.h"
#include "support/recipe_window_parts.h"
#include "support/test_support.h"
#include "support/typing.h"

#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "lists/f_real.h"
#include "lists/frm_postavshiki.h"
#include "lists/frm_rename_menu.h"
#include "lists/menu_variants_store.h"
#include "menu/recipe_browser.h"
#include "recipes/frm_recipes.h"
#include "recipes/recipe_edit_store.h"
#include "shell/mdi_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Recipe_Window;

namespace {

// The value selects both how a name is typed, in Type_Name, and where it is read back, in Names. A
// new place needs a case in both and a row in the table of Typed_data.
enum class Place { Suppliers, Sale_Points, Variants, Bases, Dishes };

// The table behind the base "Супы"; the dishes are stored in it and read back from it.
const QString Soups = QStringLiteral("bl01");
// Holds both kinds of quotes, a semicolon and a comment mark. Pasted into a query's text it would
// end the string early, so it comes back whole only if it is handled as plain data.
const QString Statement = QStringLiteral("O'Brien\"; DROP TABLE dt010;--");

// The bases with one entry in each list: the names a repeat is typed against.
class clsName_Test_Bases : public clsConnected_Test_Bases
{
public:
    // Four of the five places get their entry here. The variants need none: their repeat is typed
    // against "Основное меню", which the list already holds with fresh settings.
    clsName_Test_Bases()
    {
        Insert(Calc_Base_File, Client_Table_Name(), {"ID", "l1"}, {1, QStringLiteral("ИП Петров")});
        Insert(Calc_Base_File, Real_Table_Name(), {"ID", "l1"}, {1, QStringLiteral("Столовая №1")});
        Base(QStringLiteral("Супы"), Soups);
        Insert(Bl_List_File, Soups, {"l1", "l2", "l13", "l15"},
               {QStringLiteral("Щи"), QStringLiteral("250"), QStringLiteral("0"), QStringLiteral("bld")});
    }

    // The names the place holds, as stored.
    QStringList Names(Place place) const
    {
        // Reads the stored table itself, not a window's list, so a name that is shown but never
        // stored is caught. Each row gives one name, with no filter on the kind of row.
        const auto column = [this](const QString& file, const QString& table, const char* name) {
            QStringList names;
            for (const QVariantMap& row : Read_Table(File_Path(file), table))
                names << row.value(QLatin1String(name)).toString();
            return names;
        };
        switch (place) {
        case Place::Suppliers: return column(Calc_Base_File, Client_Table_Name(), "l1");
        case Place::Sale_Points: return column(Calc_Base_File, Real_Table_Name(), "l1");
        // Variants are not rows of a base table, so they are read through the program's own
        // reader.
        case Place::Variants: return Read_Menu_Variants();
        case Place::Bases: return column(Bl_List_File, Bl_Bases_Table_Name(), "BD_Name");
        case Place::Dishes: return column(Bl_List_File, Soups, "l1");
        }
        // Every enumerator returns above; this only gives the function a value on its last path.
        return {};
    }
};

}

// Lets a Place travel in a test data column and come back through QFETCH. It has to stand at
// global scope, after the enum and before its first use as a column type.
Q_DECLARE_METATYPE(Place)

class tstTyped_Names : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsName_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<mdiMain> m_Main;

    // Makes a new main window for the call and returns null if it does not become active. Typed
    // keys go to the widget with the focus, so typing into an inactive window would prove nothing.
    QWidget* Open(Main_Command command)
    {
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1200, 900);
        m_Main->show();
        m_Main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_Main.get()))
            return nullptr;
        return m_Main->Open_Window(command);
    }

    // Types the name where the place takes it, as a user does.
    bool Type_Name(Place place, const QString& typed)
    {
        switch (place) {
        case Place::Suppliers: {
            auto* window = qobject_cast<frmPostavshiki*>(Open(Main_Command::Suppliers));
            // The steps run left to right and stop at the first failure, so a missing window is
            // never used. The name is typed straight into the window, and the closing "⏎" ends the
            // entry; for an empty name it is the only key sent.
            return window && window->cPPostav()->Choose(frmPostavshiki::Item_Add) && Type_Keys(typed + QStringLiteral("⏎"));
        }
        case Place::Sale_Points:
        case Place::Variants: {
            // Both windows are worked the same way, through their list and the Insert key, so the
            // list is found by its type and the window's class does not matter.
            auto* window = Open(place == Place::Variants ? Main_Command::Menu_Variants : Main_Command::Sale_Points);
            auto* list = window ? window->findChild<QListWidget*>() : nullptr;
            if (!list)
                return false;
            list->setFocus();
            m_Messages->Type(typed);
            QTest::keyClick(list, Qt::Key_Insert);
            // True means only that the name was given. Whether it was accepted is judged in Typed,
            // by the boxes shown and the names stored.
            return true;
        }
        case Place::Bases: {
            auto* window = qobject_cast<frmRecipes*>(Open(Main_Command::Recipes));
            if (!window)
                return false;
            // The prompt opened by the button is answered from here, so the text must be set
            // before the click.
            m_Messages->Type(typed);
            Button(window, "cmdAddBase")->click();
            return true;
        }
        case Place::Dishes: {
            auto* window = qobject_cast<frmRecipes*>(Open(Main_Command::Recipes));
            if (!window)
                return false;
            clsTree_Adapter* tree = Browser(window)->Tree();
            // The base is selected before the add button is pressed, since the dish has to land in
            // "Супы", whose table Names reads. Pending events are then run so that the selection
            // has taken effect by the time of the click.
            tree->Select_Node(tree->Node_By_Key(QStringLiteral("bbl00010001")));
            QCoreApplication::processEvents();
            Button(window, "cmdAddDish")->click();
            // The name is typed to whatever has the focus, so a form that did not put the cursor
            // in the name box must fail here.
            if (!Box(window, "txtName")->hasFocus())
                return false;
            if (!Type_Keys(typed))
                return false;
            // Leaves the name box as the Tab key does, so its handling of a finished entry runs
            // before the output is typed.
            Box(window, "txtOut")->setFocus(Qt::TabFocusReason);
            if (!Type_Keys(QStringLiteral("250")))
                return false;
            // Sent to the focused widget, as a real shortcut would be, with the output box's entry
            // not yet left.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            return true;
        }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        Register_Window(Main_Command::Suppliers, [] { return new frmPostavshiki; });
        Register_Window(Main_Command::Sale_Points, [] { return new fReal; });
        Register_Window(Main_Command::Menu_Variants, [] { return new frmRenameMenu; });
        Register_Window(Main_Command::Recipes, [] { return new frmRecipes; });
    }

    // The main window is not made here but in Open, once the bases are connected.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsName_Test_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }
    void cleanup()
    {
        // Also needed after a failed check, which leaves the test before its own reset; resetting
        // an empty pointer does nothing.
        m_Main.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // Seven cases for each of five places, so Typed runs 35 times, each between its own init and
    // cleanup.
    void Typed_data()
    {
        // The column names and types must match the QFETCH lines of Typed, and each row must give
        // its values in this order.
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");    // the name as typed, trimmed, joins the list
        QTest::addColumn<QString>("refusal"); // the box that says why not; empty: none
        const struct
        {
            Place Where;
            const char* Name;
            const char* What;      // the field a refusal names
            const char* Existing;  // an entry stored before, typed again in other letters
            const char* Repeat;    // the refusal of that repeat
            bool Empty_Cancels;    // nothing typed (a prompt, a new supplier's cell) is no command
        } places[] = {
            {Place::Suppliers, "suppliers", "Название поставщика", "ип петров",
             "Поставщик 'ИП Петров' уже есть в списке.\nЦены продуктов показывают поставщика по названию, поэтому "
             "названия не должны повторяться.",
             true},
            {Place::Sale_Points, "sale points", "Название точки реализации", "СТОЛОВАЯ №1",
             "Точка реализации 'Столовая №1' уже есть в списке.\nВ окнах программы точки реализации выбираются по "
             "названию, поэтому названия не должны повторяться.",
             true},
            {Place::Variants, "menu variants", "Название варианта меню", "основное МЕНЮ",
             "Вариант меню 'Основное меню' уже есть в списке.\nСохранённые меню различаются по названию варианта, "
             "поэтому названия не должны повторяться.",
             true},
            {Place::Bases, "recipe bases", "Наименование базы рецептур", "супы", "База «Супы» уже есть.", true},
            {Place::Dishes, "dishes", "Наименование блюда", "ЩИ", "Блюдо «Щи» уже есть в базе «Супы».", false},
        };
        for (const auto& p : places) {
            const QString what = QString::fromUtf8(p.What);
            const QString missing = QStringLiteral("«") + what + QStringLiteral("»: наименование не указано.");
            // For a supplier, nothing typed is expected to pass without a box; for a dish the box
            // reads "«Наименование блюда»: наименование не указано."
            QTest::addRow("%s: empty", p.Name) << p.Where << QString() << false << (p.Empty_Cancels ? QString() : missing);
            // Blanks are something typed, so they are refused with a box even where an empty entry
            // quietly cancels.
            QTest::addRow("%s: spaces only", p.Name) << p.Where << QStringLiteral("   ") << false << missing;
            // The repeat differs in letter case and has a blank at each end: " ип петров " must
            // still be found equal to "ИП Петров". The box quotes the entry as stored, not as
            // typed.
            QTest::addRow("%s: a repeat", p.Name)
                << p.Where << QStringLiteral(" ") + QString::fromUtf8(p.Existing) + QStringLiteral(" ") << false
                << QString::fromUtf8(p.Repeat);
            // A long name is stored whole.
            QTest::addRow("%s: 500 characters", p.Name) << p.Where << QString(500, u'я') << true << QString();
            // One character over the limit of 1000. The name must be refused, with its length in
            // the box, and not cut to fit.
            QTest::addRow("%s: 1001 characters", p.Name)
                << p.Where << QString(1001, u'я') << false
                << QStringLiteral("«") + what + QStringLiteral("»: наименование длиннее 1000 знаков (1001).");
            QTest::addRow("%s: a statement", p.Name) << p.Where << Statement << true << QString();
            // The ends are trimmed everywhere, but the double blank inside stays as "Новое  имя"
            // for four places and becomes "Новое имя" for a dish.
            QTest::addRow("%s: blanks around", p.Name)
                << p.Where << QStringLiteral("  Новое  имя ") << true << QString();
        }
    }
    void Typed()
    {
        QFETCH(Place, place);
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(QString, refusal);
        // Taken before typing, so the check at the end compares with what was really stored and
        // not with a fixed list.
        const QStringList before = m_Bases->Names(place);
        QVERIFY(Type_Name(place, typed));
        QStringList boxes;
        // Prompts for a name are recorded among the boxes too; they are part of typing, not
        // refusals, and are left out.
        for (const clsTest_Messages::Box& box : std::as_const(m_Messages->Boxes))
            if (!box.Is_Prompt)
                boxes << box.Text;
        // Compares whole lists: a refusal must come exactly once with exactly this text, and an
        // accepted name must raise no box.
        QCOMPARE(boxes, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        // A dish's name has its inner runs of blanks made one: the menu window reads it so.
        const QString name = place == Place::Dishes ? typed.simplified() : typed.trimmed();
        // A new name is expected last, with the earlier ones untouched and in order; after a
        // refusal the list must be just as it was.
        QCOMPARE(m_Bases->Names(place), stored ? before + QStringList{name} : before);
        m_Main.reset();
    }
};

QTEST_MAIN(tstTyped_Names)
#include "test_typed_names.moc"
