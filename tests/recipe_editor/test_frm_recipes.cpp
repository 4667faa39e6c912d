// The recipe editor window on small real bases, driven offscreen through its controls: bases
// and dishes added, renamed, copied and deleted, lines edited with Enter and Esc, the net-mass
// command, every refusal with its text, icon and title, and what the menu window sees after.

#include "recipes/recipe_test_bases.h"
#include "recipes/sheet_fixtures.h"
#include "support/layout_fault.h"
#include "support/menu_window_parts.h"
#include "support/recipe_window_parts.h"
#include "support/typing.h"

#include "controls/grid_adapter.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "menu/frm_menu.h"
#include "widgets/recipe_browser.h"
#include "recipes/recipe_store.h"
#include "model/workspace.h"
#include "widgets/product_picker.h"
#include "recipe_editor/frm_import.h"
#include "recipe_editor/frm_nutrient_import.h"
#include "recipe_editor/frm_recipes.h"
#include "recipes/recipe_edit_store.h"
#include "nutrition/nutrition_store.h"
#include "settings/helpers.h"
#include "shell/mdi_main.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace Recipe_Window;

namespace {

// The same word serves as the window's title and as the title of its message boxes, so tests
// compare both with it. Refusal and Question below spell it out inside their literals and have to
// be changed together with it.
const QString Title = QStringLiteral("Рецептуры");
// The tables of the two bases that init creates. The store functions take this table name, while
// the tree is addressed by Base_Key, which takes the number of the base: 1 for «Супы», 2 for
// «Салаты».
const QString Soups = QStringLiteral("bl01");
const QString Salads = QStringLiteral("bl02");

// Key of a base's node in the browser, from its position in the list of bases counted from 1. A
// base added later comes last, so the keys of those before it stay good.
QString Base_Key(int i) { return QStringLiteral("bbl0001") + Code4(i); }
// Key of a dish's node: i is the number of its base, k its place among the dishes there. The place
// belongs to the tree as it is now, so a dish added or deleted can shift the keys of its
// neighbours. Select relies on the prefix "blu" to tell a dish from a base.
QString Dish_Key(int i, int k) { return QStringLiteral("blu") + Code4(i) + Code4(k); }

// One box as "icon|buttons|title|text": the icon by its letter, the buttons by name.
QString Box_Text(const clsTest_Messages::Box& b)
{
    // The starting value keeps the pointer valid for a value of the enumeration that none of the
    // cases below handles.
    const char* buttons = "OK";
    switch (b.Buttons) {
    // A prompt for text is written as "prompt" whether it came with OK alone or with OK and
    // Cancel, so the expected strings do not depend on which of the two the prompt uses.
    case Msg_Buttons::OK: buttons = b.Is_Prompt ? "prompt" : "OK"; break;
    case Msg_Buttons::OK_Cancel: buttons = b.Is_Prompt ? "prompt" : "OK_Cancel"; break;
    case Msg_Buttons::Yes_No: buttons = "Yes_No"; break;
    case Msg_Buttons::Yes_No_Cancel: buttons = "Yes_No_Cancel"; break;
    case Msg_Buttons::Retry_Cancel: buttons = "Retry_Cancel"; break;
    }
    // The four values go into one call of arg, which replaces the markers in a single pass. With
    // chained calls, a "%1" or similar inside a title or text would be taken for a marker and
    // filled in as well.
    return QStringLiteral("%1|%2|%3|%4").arg(Icon_Letter(b.Icon), QLatin1String(buttons), b.Title, b.Text);
}

// Expected form of a refusal as Box_Text writes it, with only the wording left to the test.
// Comparing the whole string checks the icon, the button and the title along with the text.
QString Refusal(const QString& text) { return QStringLiteral("E|OK|Рецептуры|") + text; }
// Expected form of a Yes/No question. The question asked on leaving a changed dish has Cancel as
// well, so the tests of it write their strings out in full.
QString Question(const QString& text) { return QStringLiteral("Q|Yes_No|Рецептуры|") + text; }

// The arguments are the code, the short name and the full name, in that order. Product(22, "Мясо",
// "Говядина") gives a line showing «Мясо» as its short name and «Говядина» as its full one.
clsPicked_Product Product(qlonglong code, const QString& name, const QString& full_name)
{
    return clsPicked_Product{code, name, full_name};
}

}

// Qt Test runs init and cleanup around each test function and each data row, so every case starts
// from freshly written bases, settings and windows. A test queues its answers, typed names, files
// and products first, then works the controls, then compares the recorded boxes and reads the
// stored dish back. Only m_Files and the registered windows last for the whole run.
class tstFrm_Recipes : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Writes the rows of the small bases the windows work on. The rows have to be checked with
    // Rows_Valid and the bases connected before a window opens on them.
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    // The main window that holds the recipe and menu windows as its children. The frmRecipes
    // pointer a test gets from Open belongs to it and goes with it in cleanup.
    std::unique_ptr<mdiMain> m_Main;
    // Stands in for the message, prompt and file boxes. Answers have to be queued before the
    // action that asks, because the box is answered while that action is still running; what was
    // shown is then found in Boxes and Files.
    std::unique_ptr<clsTest_Messages> m_Messages;
    QList<clsPicked_Product> m_Picks;
    // One folder for the whole run, not emptied between tests. Tests writing here use file names
    // of their own; a test that lists a folder's contents makes a separate one.
    QTemporaryDir m_Files;

    // Shortens the calls on the bases. It may be used only between init and cleanup, while m_Bases
    // holds an object.
    clsRecipe_Test_Bases& B() { return *m_Bases; }

    // The boxes shown since the last Clear, in the order they appeared. Comparing the whole list,
    // not only its last entry, also proves that no further box came up.
    QStringList Boxes() const
    {
        QStringList out;
        for (const auto& b : m_Messages->Boxes)
            out << Box_Text(b);
        return out;
    }

    // Opens the recipe window inside the main window, which has to be shown and active for typed
    // keys to reach the widget with the focus. Returns null when the window opened is not a
    // frmRecipes, which callers may check.
    frmRecipes* Open()
    {
        m_Main->show();
        m_Main->activateWindow();
        // A warning and no QVERIFY, because the macro leaves the function with a plain return,
        // which does not fit one that returns a pointer.
        if (!QTest::qWaitForWindowActive(m_Main.get()))
            qWarning("the main window did not become active");
        auto* window = qobject_cast<frmRecipes*>(m_Main->Open_Window(Main_Command::Recipes));
        return window;
    }

    // Selects a node by its key, as a click in the browser would. If a changed dish is open, this
    // brings up the question about saving it, so the answer has to be queued before the call.
    static void Select(frmRecipes* w, const QString& key)
    {
        clsTree_Adapter* tree = Browser(w)->Tree();
        QTreeWidgetItem* node = tree->Node_By_Key(key);
        // The dishes of a base may not be in the tree until the base has been selected. For a dish
        // that is not found, the base is selected first, its number taken from the key:
        // Dish_Key(1, 1) leads to Base_Key(1).
        if (!node && key.startsWith(QLatin1String("blu")))
            tree->Select_Node(tree->Node_By_Key(Base_Key(Key_First_Num(key))));
        // The node is looked up anew and not taken from the variable above, which is still null
        // when the step before has just filled the base.
        tree->Select_Node(tree->Node_By_Key(key));
        // What the window does once the selection has moved.
        QCoreApplication::processEvents();
    }

    // Key presses carrying the characters of the text, as the keyboard gives them.
    static void Send_Text(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            // The key code is 0 and the character travels in the event's text alone, so Cyrillic
            // letters need no key of their own. The event goes straight to the given widget,
            // whichever one has the focus.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

    // Types into a cell of the grid as the user would, each key to the widget that has the
    // focus: the first character starts the edit. An empty text empties the cell.
    static void Type_Cell(frmRecipes* w, int row, int column, const QString& text, bool enter = true)
    {
        // A failed check here leaves only this helper, not the test that called it: the failure is
        // recorded, but the test goes on with its next line.
        QVERIFY(Go_To_Cell(Grid_Widget(w), row, column));
        // Typing cannot give an empty cell, since it is the first character that starts the edit.
        // So the editor is opened on the old text, the text is selected whole and then erased.
        if (text.isEmpty()) {
            QVERIFY(Type_Keys(QStringLiteral("✎")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QVERIFY(Type_Keys(QStringLiteral("⌫")));
        } else {
            QVERIFY(Type_Keys(text));
        }
        // With enter false the edit ends with Esc, which drops what was typed and leaves the cell
        // as it was.
        QVERIFY(Type_Keys(enter ? QStringLiteral("⏎") : QStringLiteral("⎋")));
    }

    // The chooser is one for the whole class clsRecipe_Lines, not one per window, and the lambda
    // keeps a pointer to this test object. That is why cleanupTestCase takes it out again.
    void Use_Test_Picker()
    {
        clsRecipe_Lines::Set_Product_Chooser([this](QWidget*, const QPoint&) -> std::optional<clsPicked_Product> {
            if (m_Picks.isEmpty())
                return std::nullopt;
            // Each opening of the picker uses up one product, so a test needs as many entries in
            // m_Picks as lines it adds.
            return m_Picks.takeFirst();
        });
    }

    // Text of a cell as the user sees it, masses with a decimal comma. Rows are counted from 1:
    // row 1 is the first line of the dish.
    static QString Cell(frmRecipes* w, int row, int column) { return Lines_Grid(w)->Cell_Text(row, column); }

    // Writes a new dish of two lines through the window: name, output, code, products, masses.
    void Write_Dish(frmRecipes* w, const QString& name)
    {
        // The button for a new dish is disabled until something is selected, and the selected base
        // is the one the dish goes into, here «Супы».
        Select(w, Base_Key(1));
        Button(w, "cmdAddDish")->click();
        Box(w, "txtName")->setText(name);
        QTest::keyClicks(Box(w, "txtOut"), QStringLiteral("200/50"));
        Box(w, "txtCode")->setText(QStringLiteral("Р-7"));
        m_Picks = {Product(20, "Картофель", "Картофель свежий"), Product(22, "Мясо", "Говядина")};
        Button(w, "cmdAddLine")->click();
        Button(w, "cmdAddLine")->click();
        // One mass is typed with a comma and one with a point, since both are accepted. Each net
        // mass is below its gross one, 90,5 under 120 and 60 under 80,4, so the dish can be saved
        // without a question.
        Type_Cell(w, 1, clsRecipe_Lines::Col_Gross, QStringLiteral("120"));
        Type_Cell(w, 1, clsRecipe_Lines::Col_Net, QStringLiteral("90,5"));
        Type_Cell(w, 2, clsRecipe_Lines::Col_Gross, QStringLiteral("80.4"));
        Type_Cell(w, 2, clsRecipe_Lines::Col_Net, QStringLiteral("60"));
    }

private slots:
    // Runs once before the tests. The windows are registered as functions that make them, so every
    // main window that init builds can open new ones.
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        Register_Window(Main_Command::Recipes, [] { return new frmRecipes; });
        Register_Window(Main_Command::Menu, [] { return new frmMenu; });
        // The main window's F2 opens the product window: a stand-in shows whether it did.
        Register_Window(Main_Command::Products, [] {
            // A bare named widget is enough here: a test only looks for the name among the main
            // window's children to learn whether the command ran.
            auto* stand_in = new QWidget;
            stand_in->setObjectName(QStringLiteral("Products_Stand_In"));
            return stand_in;
        });
    }

    void cleanupTestCase()
    {
        // Drops the lambda that holds a pointer to this object, so that it cannot be called once
        // the object is gone.
        clsRecipe_Lines::Set_Product_Chooser(nullptr);
    }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        // Menu_Names and the dishes created next are shared by the whole program, not kept in a
        // member, so they are set again here. Otherwise a dish one test adds to the menu would
        // still be there in the next.
        Menu_Names = {QStringLiteral("Основное меню")};
        Create_Menu_Dishes();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        B().Sale_Point(1, QStringLiteral("Столовая"));
        B().Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"}, {20, "Картофель", "Картофель свежий", 0, 100.0});
        // Carrots carry yields by month: 80 for the first, 72,5 for the second, an explicit null
        // for the third. Net_From_Processing expects these as January and February, with March
        // shown as not set.
        B().Row(Prod_Base_File, Prod_Table,
                {"Код", "Имя", "Имя2", "l72", "Out", "Потери1", "Потери2", "Потери3"},
                {21, "Морковь", "Морковь столовая", 1, 100.0, 80.0, 72.5, QVariant()});
        // Meat has two named ways of processing, but only the first has a number, 85. The second
        // is there to show a way without a value, which is listed but cannot be chosen.
        B().Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out", "Список1", "Потери1", "Список2"},
                {22, "Мясо", "Говядина", 0, 100.0, "зачистка", 85.0, "обвалка"});
        B().Base(QStringLiteral("Супы"), Soups);
        B().Dish(Soups, QStringLiteral("Щи"), QStringLiteral("250"), QStringLiteral("124"));
        B().Line(Soups, QStringLiteral("Щи"), QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("75"),
                 QStringLiteral("Картофель"));
        B().Line(Soups, QStringLiteral("Щи"), QStringLiteral("21"), QStringLiteral("40"), QStringLiteral("32"),
                 QStringLiteral("Морковь"));
        B().Base(QStringLiteral("Салаты"), Salads);
        // Checked before connecting, so that a row the base did not accept is reported with its
        // own error and does not turn up later as a strange failure in some window test.
        QVERIFY2(B().Rows_Valid(), qPrintable(B().Rows_Error()));
        B().Connect();
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1400, 900);
        m_Picks.clear();
        Use_Test_Picker();
    }

    void cleanup()
    {
        m_Main.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Opens_With_The_Bases()
    {
        frmRecipes* w = Open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), Title);
        QCOMPARE(m_Main->Command_Action(Main_Command::Recipes)->shortcut(), QKeySequence(Qt::Key_F4));
        clsTree_Adapter* tree = Browser(w)->Tree();
        // Counted with two bases and before anything is selected. Add_Rename_Delete_Base comes
        // back to the same number once two bases are left there.
        QCOMPARE(tree->Node_Count(), 3);
        QCOMPARE(clsTree_Adapter::Node_Text(tree->Node_By_Key(Base_Key(2))), QStringLiteral("Салаты"));
        // Nothing is selected yet, so the dish's panel is hidden, its fields are disabled and
        // there is no base for a new dish to go into.
        QVERIFY(!Dish_Part(w)->Shown());
        QVERIFY(!Box(w, "txtName")->isEnabled());
        QVERIFY(!Button(w, "cmdAddDish")->isEnabled());
        QCOMPARE(Boxes(), QStringList());
        // Every control whole and apart: the commands, the browser and the dish's panel.
        QCOMPARE(Layout_Fault(w), QString());
        QCOMPARE(Layout_Fault(w->findChild<QWidget*>(QStringLiteral("fraDish"))), QString());

        Select(w, Dish_Key(1, 1));
        QVERIFY(Dish_Part(w)->Shown());
        QCOMPARE(Box(w, "txtName")->text(), QStringLiteral("Щи"));
        QCOMPARE(Box(w, "txtOut")->text(), QStringLiteral("250"));
        QCOMPARE(Box(w, "txtCode")->text(), QStringLiteral("124"));
        QCOMPARE(Lines_Grid(w)->Row_Count(), 2);
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Code), QStringLiteral("21"));
        // In the product base the full name of code 21 is «Морковь столовая». The different text
        // here shows that the grid takes the name stored with the line and does not look it up by
        // the code.
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Full_Name), QStringLiteral("Морковь (полн.)"));
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Gross), QStringLiteral("40"));
        // Filling the boxes and the grid from the base must not count as a change by the user; if
        // it did, leaving a dish that was merely looked at would ask about saving it.
        QVERIFY(!Dish_Part(w)->Modified());
    }

    void Add_Rename_Delete_Base()
    {
        frmRecipes* w = Open();
        // The name is queued before the click, because the prompt opens and is answered inside it.
        m_Messages->Type(QStringLiteral("  Вторые   блюда "));
        Button(w, "cmdAddBase")->click();
        QCOMPARE(Boxes(), QStringList{"-|prompt|Рецептуры|Наименование новой базы рецептур:"});
        // Blanks around the name dropped, those inside kept as typed.
        QCOMPARE(Load_Bases().last().Name, QStringLiteral("Вторые   блюда"));
        // The new base gets the next table name after bl01 and bl02.
        QCOMPARE(Load_Bases().last().Table, QStringLiteral("bl03"));
        QCOMPARE(Tree_Part(w)->Selected_Base()->Name, QStringLiteral("Вторые   блюда"));

        m_Messages->Clear();
        // Names of bases are compared without regard to case, and the refusal quotes the stored
        // spelling «Супы», not the one typed. Only the last box is compared, since the prompt
        // itself is recorded before it.
        m_Messages->Type(QStringLiteral("СУПЫ"));
        Button(w, "cmdAddBase")->click();
        QCOMPARE(Boxes().last(), Refusal("База «Супы» уже есть."));
        QCOMPARE(Load_Bases().size(), 3);

        // A base given a new name; the prompt offers the old one.
        Select(w, Base_Key(2));
        m_Messages->Clear();
        m_Messages->Type(QStringLiteral("Салаты и закуски"));
        // F2 means one thing in the tree and another in the main window, so the tree needs the
        // focus for the key to rename the base.
        Tree_Widget(w)->setFocus();
        QTest::keyClick(Tree_Widget(w), Qt::Key_F2);
        // The tree's own key: the main window's F2 does not open the product window.
        QVERIFY(!m_Main->findChild<QWidget*>(QStringLiteral("Products_Stand_In")));
        QCOMPARE(m_Messages->Boxes.first().Preset, QStringLiteral("Салаты"));
        QCOMPARE(Load_Bases()[1].Name, QStringLiteral("Салаты и закуски"));
        QCOMPARE(clsTree_Adapter::Node_Text(Browser(w)->Tree()->Selected_Node()), QStringLiteral("Салаты и закуски"));

        // Deleting asks, naming the dishes it holds; No keeps it.
        Select(w, Base_Key(1));
        m_Messages->Clear();
        // One answer serves one question. The same question is asked twice below, first through
        // the button and then through the Delete key, to show that both take the same path.
        m_Messages->Answer(Msg_Answer::No);
        Button(w, "cmdDelete")->click();
        const QString question = Question("Удалить базу «Супы»?\nВ ней блюд: 1; они будут удалены вместе с базой.");
        QCOMPARE(Boxes(), QStringList{question});
        QCOMPARE(Load_Bases().size(), 3);
        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::Yes);
        QTest::keyClick(Tree_Widget(w), Qt::Key_Delete);
        QCOMPARE(Boxes(), QStringList{question});
        QCOMPARE(Load_Bases().size(), 2);
        // Deleting a base removes its table of dishes too, not just its entry in the list of
        // bases.
        QVERIFY(!Table_Names(B().File_Path(Bl_List_File)).contains(Soups));
        // Three bases less one leave two, which gives the same three nodes as when the window
        // opens on two bases.
        QCOMPARE(Browser(w)->Tree()->Node_Count(), 3);
    }

    // A new dish written through the window is stored as the menu window reads it.
    void New_Dish()
    {
        frmRecipes* w = Open();
        Write_Dish(w, QStringLiteral("Жаркое «По-домашнему»"));
        QVERIFY(Dish_Part(w)->Modified());
        // The asterisk after the title marks a dish with changes not yet stored.
        QCOMPARE(w->windowTitle(), Title + QStringLiteral(" *"));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Net), QStringLiteral("90,5"));
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Gross), QStringLiteral("80,4"));
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Full_Name), QStringLiteral("Говядина"));
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Short_Name), QStringLiteral("Мясо"));
        // The shortcut is pressed inside the name box, so this also shows that an edit field with
        // the focus does not swallow Ctrl+S.
        QTest::keyClick(Box(w, "txtName"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Boxes(), QStringList());
        QVERIFY(!Dish_Part(w)->Modified());
        QCOMPARE(Dish_Part(w)->Original_Name(), QStringLiteral("Жаркое «По-домашнему»"));

        // Read through the store's functions and not from the window, so the checks see what is in
        // the base: l2 is the output, l3 the dish's code.
        const auto header = Read_Recipe_Header(Soups, QStringLiteral("Жаркое «По-домашнему»"));
        QVERIFY(header);
        QCOMPARE(header->l2, QStringLiteral("200/50"));
        QCOMPARE(header->l3.toString(), QStringLiteral("Р-7"));
        const auto lines = Read_Recipe_Products(Soups, QStringLiteral("Жаркое «По-домашнему»"));
        QCOMPARE(int(lines.size()), 2);
        // In a stored line l14 is the product's code, l17 the gross mass, l18 the net mass and l21
        // the full name. Masses are stored with a point, "90.5", though the grid shows "90,5".
        QCOMPARE(lines[0].l14.toString(), QStringLiteral("20"));
        QCOMPARE(lines[0].l17.toString(), QStringLiteral("120"));
        QCOMPARE(lines[0].l18.toString(), QStringLiteral("90.5"));
        QCOMPARE(lines[1].l17.toString(), QStringLiteral("80.4"));
        QCOMPARE(lines[1].l21, QStringLiteral("Говядина"));
        // The browser shows it, selected.
        QCOMPARE(clsTree_Adapter::Node_Text(Browser(w)->Tree()->Selected_Node()),
                 QStringLiteral("Жаркое «По-домашнему»     [200/50]"));
    }

    // The gross and net masses of a line typed as a user types them, the dish stored and its
    // masses read back from the base: the cases every number cell is typed with.
    void Typed_Masses_data()
    {
        // Each row types into one cell of the first line of «Щи» and states both masses expected
        // in the base, so a key that strays into the neighbouring cell is noticed too.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("gross");  // stored afterwards
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("refused");
        for (const int column : {int(clsRecipe_Lines::Col_Gross), int(clsRecipe_Lines::Col_Net)}) {
            const bool gross = column == clsRecipe_Lines::Col_Gross;
            for (const Number_Case& c : Number_Cases(Number_Kind::Mass)) {
                // A case without a stored value leaves the mass as it was, hence the fallback to
                // the line's own 100 gross or 75 net. The mass not typed into keeps its value in
                // any case.
                const double typed = c.Stored.value_or(gross ? 100 : 75);
                QTest::addRow("%s, %s", gross ? "gross" : "net", qPrintable(c.Name))
                    << column << c.Keys << (gross ? typed : 100.0) << (gross ? 75.0 : typed) << c.Refused;
            }
        }
        // Tab closes the gross mass's editor before the net mass is typed: never 307.
        QTest::newRow("gross, Tab, net") << int(clsRecipe_Lines::Col_Gross) << QStringLiteral("30⇥7⏎") << 30.0 << 7.0 << false;
        // Equal digits in both cells would show a second entry that was lost or added to the
        // first: the masses would then not both be 30. A net mass equal to the gross one is not
        // above it.
        QTest::newRow("gross, Tab, net of the same digits")
            << int(clsRecipe_Lines::Col_Gross) << QStringLiteral("30⇥30⏎") << 30.0 << 30.0 << false;
    }
    void Typed_Masses()
    {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(double, gross);
        QFETCH(double, net);
        QFETCH(bool, refused);
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        // The keys carry their own ending, Enter or Tab or whatever the case calls for, so
        // Type_Cell, which adds one itself, is not used here.
        QVERIFY(Go_To_Cell(Grid_Widget(w), 1, column));
        QVERIFY(Type_Keys(keys));
        // A net mass above the gross one is stored when the question is answered Да.
        m_Messages->Answer(Msg_Answer::Yes);
        QVERIFY(Dish_Part(w)->Save());
        const QString field = column == clsRecipe_Lines::Col_Gross ? QStringLiteral("«Брутто»: ") : QStringLiteral("«Нетто»: ");
        // Other boxes may appear as well, such as the question about a net mass above the gross
        // one. Only a box that starts with the field's name and has the refusal's icon and title
        // counts.
        bool told = false;
        for (const clsTest_Messages::Box& box : std::as_const(m_Messages->Boxes))
            told = told || (box.Text.startsWith(field) && box.Icon == Msg_Icon::Exclamation && box.Title == Title);
        // Works both ways: a refused entry has to be told to the user, and an accepted one must
        // not bring up a refusal. In both cases the dish itself was saved above, since a refused
        // cell falls back to its old mass.
        QCOMPARE(told, refused);
        const auto lines = Read_Recipe_Products(Soups, QStringLiteral("Щи"));
        QVERIFY(!lines.empty());
        // Both masses are compared as numbers, so the way the text is written in the base does not
        // matter.
        QCOMPARE(Mass_Of_Text(lines[0].l17.toString()), std::optional<double>(gross));
        QCOMPARE(Mass_Of_Text(lines[0].l18.toString()), std::optional<double>(net));
    }

    void Cell_Editing()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        // A mass with letters is refused, naming the cell, and the cell keeps its mass.
        Type_Cell(w, 1, clsRecipe_Lines::Col_Gross, QStringLiteral("1а2x,5"));
        QCOMPARE(Boxes(), QStringList{Refusal("«Брутто»: «1а2x,5» не является числом (допускаются цифры, запятая или "
                                              "точка, пробелы между разрядами).")});
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Gross), QStringLiteral("100"));
        // After the refusal the editor is closed and not left open over the cell with the wrong
        // text.
        QVERIFY(!Mass_Editor(w)->isVisible());
        QVERIFY(!Dish_Part(w)->Modified());
        m_Messages->Clear();
        // Tab keeps what was typed and goes to the net mass, whose Enter keeps it; Esc drops it.
        QVERIFY(Go_To_Cell(Grid_Widget(w), 1, clsRecipe_Lines::Col_Gross));
        // Tab moves on from the gross mass to the net one, so a single run of keys fills both
        // cells: 12,5 and then 7.
        QVERIFY(Type_Keys(QStringLiteral("12,5⇥7⏎")));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Gross), QStringLiteral("12,5"));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Net), QStringLiteral("7"));
        Type_Cell(w, 1, clsRecipe_Lines::Col_Net, QStringLiteral("99"), false);
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Net), QStringLiteral("7"));
        QVERIFY(m_Messages->Boxes.isEmpty());
        QVERIFY(Dish_Part(w)->Modified());
        // Reverting brings back the stored dish, 100 gross, and clears the mark of a change along
        // with it.
        Button(w, "cmdRevert")->click();
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Gross), QStringLiteral("100"));
        QVERIFY(!Dish_Part(w)->Modified());

        // A code typed in its cell takes that product's names; an unknown code changes nothing.
        Type_Cell(w, 1, clsRecipe_Lines::Col_Code, QStringLiteral("22"));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Full_Name), QStringLiteral("Говядина"));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Short_Name), QStringLiteral("Мясо"));
        Type_Cell(w, 1, clsRecipe_Lines::Col_Code, QStringLiteral("99"));
        QCOMPARE(Boxes(), QStringList{Refusal("Продукта с кодом «99» нет в базе продуктов.")});
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Code), QStringLiteral("22"));

        // A name cell opens the picker; a product taken there replaces the line's.
        m_Picks = {Product(20, "Картофель", "Картофель свежий")};
        // The request to edit in place is turned down, because the picker has already done the
        // work: it opened during the call and took the queued product.
        QVERIFY(!Lines_Grid(w)->Request_Edit(1, clsRecipe_Lines::Col_Full_Name, 0));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Code), QStringLiteral("20"));
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Full_Name), QStringLiteral("Картофель свежий"));

        // Lines removed and moved with the keys.
        m_Picks = {Product(22, "Мясо", "Говядина")};
        // Insert adds a line as the button does, through the picker, puts it at the end and
        // selects it.
        QTest::keyClick(Grid_Widget(w), Qt::Key_Insert);
        QCOMPARE(Lines_Grid(w)->Row_Count(), 3);
        QCOMPARE(Lines_Grid(w)->Selected_Row(), 3);
        QTest::keyClick(Grid_Widget(w), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Cell(w, 2, clsRecipe_Lines::Col_Code), QStringLiteral("22"));
        QCOMPARE(Lines_Grid(w)->Selected_Row(), 2);
        Lines_Grid(w)->Select_Cell(1, 1);
        QTest::keyClick(Grid_Widget(w), Qt::Key_Delete);
        QCOMPARE(Lines_Grid(w)->Row_Count(), 2);
        QCOMPARE(Cell(w, 1, clsRecipe_Lines::Col_Code), QStringLiteral("22"));
        // The line added through the picker has no masses yet, and a dish with a missing mass is
        // refused, so both are typed before saving.
        Type_Cell(w, 1, clsRecipe_Lines::Col_Gross, QStringLiteral("50"));
        Type_Cell(w, 1, clsRecipe_Lines::Col_Net, QStringLiteral("40"));
        QVERIFY(Dish_Part(w)->Save());
        const auto lines = Read_Recipe_Products(Soups, QStringLiteral("Щи"));
        QCOMPARE(int(lines.size()), 2);
        QCOMPARE(lines[0].l14.toString(), QStringLiteral("22"));
        QCOMPARE(lines[1].l14.toString(), QStringLiteral("21"));
    }

    // The product picker itself, answered from the keyboard.
    void Line_Through_The_Picker()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        clsRecipe_Lines::Set_Product_Chooser(nullptr);
        // The click below does not return until the picker is closed, so the answer has to be
        // scheduled beforehand. The timer fires inside the picker's own event loop, finds it among
        // the top-level windows and types there.
        QTimer::singleShot(0, this, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* picker = qobject_cast<clsProduct_Picker*>(top)) {
                    // Three letters of the full name «Говядина» are enough to find the product,
                    // whose short name is «Мясо».
                    Send_Text(picker->cboProd(), QStringLiteral("гов"));
                    QTest::keyClick(picker->cboProd(), Qt::Key_Return);
                }
            }
        });
        Button(w, "cmdAddLine")->click();
        QCOMPARE(Lines_Grid(w)->Row_Count(), 3);
        QCOMPARE(Cell(w, 3, clsRecipe_Lines::Col_Code), QStringLiteral("22"));
        QCOMPARE(Cell(w, 3, clsRecipe_Lines::Col_Full_Name), QStringLiteral("Говядина"));
    }

    void Refusals_data()
    {
        QTest::addColumn<QString>("field");  // what is changed: name, out, gross, net, product
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty name") << "name" << "" << "«Наименование блюда»: наименование не указано.";
        // Typed in small letters to show that the names of dishes are compared without regard to
        // case; the message quotes the stored «Щи».
        QTest::newRow("name taken") << "name" << "щи" << "Блюдо «Щи» уже есть в базе «Супы».";
        QTest::newRow("no output") << "out" << "" << "Блюдо «Борщ»: не указан выход.";
        QTest::newRow("output in words")
            << "out" << "двести" << "Блюдо «Борщ»: выход «двести» должен быть числом или числами через «/», например 250/10.";
        QTest::newRow("output with an empty part")
            << "out" << "200/" << "Блюдо «Борщ»: выход «200/» должен быть числом или числами через «/», например 250/10.";
        QTest::newRow("gross missing") << "gross" << "" << "Блюдо «Борщ», строка 2 (Говядина): не указана масса брутто.";
        QTest::newRow("gross zero")
            << "gross" << "0" << "Блюдо «Борщ», строка 2 (Говядина): масса брутто «0» должна быть положительным числом.";
        // The message quotes «0», not the "0,0" typed: the cell holds the number, and it is the
        // cell's text the check reports.
        QTest::newRow("net zero")
            << "net" << "0,0" << "Блюдо «Борщ», строка 2 (Говядина): масса нетто «0» должна быть положительным числом.";
    }
    void Refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        frmRecipes* w = Open();
        // A dish that could be saved is written first and then spoiled in one place, so the
        // refusal can have just that one cause.
        Write_Dish(w, QStringLiteral("Борщ"));
        if (field == QLatin1String("name"))
            Box(w, "txtName")->setText(value);
        else if (field == QLatin1String("out"))
            Box(w, "txtOut")->setText(value);
        else
            Type_Cell(w, 2, field == QLatin1String("gross") ? clsRecipe_Lines::Col_Gross : clsRecipe_Lines::Col_Net, value);
        // The contents of the whole folder of bases are taken before saving and compared
        // afterwards. This shows that a refusal comes before the first write, not halfway through
        // with a header already stored.
        const QMap<QString, QByteArray> before = Folder_Snapshot(B().File_Path(QString()));
        Button(w, "cmdSave")->click();
        QCOMPARE(Boxes(), QStringList{Refusal(text)});
        QCOMPARE(Folder_Snapshot(B().File_Path(QString())), before);
        QVERIFY(Dish_Part(w)->Modified());
        // The refusal leads the user to the place to put right: the name box gets the focus, or
        // the cell of the missing mass is selected.
        if (field == QLatin1String("name"))
            QCOMPARE(QApplication::focusWidget(), Box(w, "txtName"));
        if (field == QLatin1String("gross"))
            QCOMPARE(Lines_Grid(w)->Selected_Column(), int(clsRecipe_Lines::Col_Gross));
    }

    // A stored line without a product, as other programs may leave it, is refused too.
    void Line_Without_A_Product()
    {
        // The row names no l14, so the line has masses but no product code. It is added before the
        // window opens, and so becomes the third line of «Щи».
        B().Recipe_Row(Soups, {"l1", "l15", "l17", "l18"}, {"Щи", "prod", "5", "5"});
        QVERIFY(B().Rows_Valid());
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        QCOMPARE(Lines_Grid(w)->Row_Count(), 3);
        // The code is changed from 124 to 125 so that reading the header afterwards tells whether
        // anything was written: it still has 124.
        Box(w, "txtCode")->setText(QStringLiteral("125"));
        Button(w, "cmdSave")->click();
        QCOMPARE(Boxes(), QStringList{Refusal("Блюдо «Щи», строка 3: не выбран продукт.")});
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Щи"))->l3.toString(), QStringLiteral("124"));
    }

    void Net_Above_Gross_Asked()
    {
        frmRecipes* w = Open();
        Write_Dish(w, QStringLiteral("Борщ"));
        // 130 net against the 120 gross that Write_Dish typed. Unlike a mass missing or zero, this
        // is only questioned, and the user may insist.
        Type_Cell(w, 1, clsRecipe_Lines::Col_Net, QStringLiteral("130"));
        m_Messages->Answer(Msg_Answer::No);
        QVERIFY(!Dish_Part(w)->Save());
        const QString question = Question(
            "Блюдо «Борщ», строка 1 (Картофель свежий): масса нетто 130 больше массы брутто 120.\nСохранить так?");
        QCOMPARE(Boxes(), QStringList{question});
        // After No the dish is not in the base at all, and the net cell in question is selected
        // for correction.
        QVERIFY(!Read_Recipe_Header(Soups, QStringLiteral("Борщ")));
        QCOMPARE(Lines_Grid(w)->Selected_Row(), 1);
        QCOMPARE(Lines_Grid(w)->Selected_Column(), int(clsRecipe_Lines::Col_Net));
        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::Yes);
        // The answer No was not remembered: saving again asks the same question, and Yes stores
        // the net mass of 130 as typed.
        QVERIFY(Dish_Part(w)->Save());
        QCOMPARE(Boxes(), QStringList{question});
        QCOMPARE(Read_Recipe_Products(Soups, QStringLiteral("Борщ"))[0].l18.toString(), QStringLiteral("130"));
    }

    // The dish's heat-treatment losses typed as a user types them, each with the cases every
    // number field is typed with, over stored losses of 7 %, the dish stored and its losses read
    // back from the base.
    void Typed_Losses_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("refused");
        const char* names[3] = {"P", "F", "C"};
        // Three fields times the cases for percentages. Cases marked Cells_Only are left out, as
        // the losses are typed into plain edit boxes and not into cells of a grid. Where a case
        // states no stored value, the 7 from before is expected.
        for (int f = 0; f < 3; ++f)
            for (const Number_Case& c : Number_Cases(Number_Kind::Percent))
                if (!c.Cells_Only)
                    QTest::addRow("%s, %s", names[f], qPrintable(c.Name)) << f << c.Keys << c.Stored.value_or(7) << c.Refused;
        QTest::newRow("P, blank is no loss") << 0 << QStringLiteral("⌫") << 0.0 << false;
    }
    void Typed_Losses()
    {
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(double, stored);
        QFETCH(bool, refused);
        // Losses of 7 are stored for all three before the window opens, so that a value kept
        // differs from a value emptied, which is stored as 0.
        Store_Dish_Fields(Soups, QString(), QStringLiteral("Щи"), {QStringLiteral("1 блюдо"), {7, 7, 7}});
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        const char* objects[3] = {"txtLossP", "txtLossF", "txtLossC"};
        const char* fields[3] = {"Потери белков", "Потери жиров", "Потери углеводов"};
        QLineEdit* box = Box(w, objects[field]);
        QCOMPARE(box->text(), QStringLiteral("7"));
        box->setFocus(Qt::TabFocusReason);
        // The old 7 is selected so that the first key replaces it; otherwise the digits would be
        // added to it.
        box->selectAll();
        QVERIFY(Type_Keys(keys));
        // A refused loss stops the save, unlike a refused mass, whose cell goes back to the old
        // value and lets the dish be stored.
        QCOMPARE(Dish_Part(w)->Save(), !refused);
        bool told = false;
        for (const clsTest_Messages::Box& b : std::as_const(m_Messages->Boxes))
            told = told || (b.Text.startsWith(QStringLiteral("«%1»: ").arg(QString::fromUtf8(fields[field])))
                            && b.Icon == Msg_Icon::Exclamation && b.Title == Title);
        QCOMPARE(told, refused);
        const clsDish_Fields read = Read_Dish_Fields(Soups, QStringLiteral("Щи"));
        const double losses[3] = {read.Losses.P, read.Losses.F, read.Losses.C};
        // The other two losses must still be 7, and so must the one typed into when it was
        // refused. With F typed as 10, for example, the base holds 7, 10, 7.
        for (int f = 0; f < 3; ++f)
            QCOMPARE(losses[f], f == field && !refused ? stored : 7.0);
        QCOMPARE(read.Section, QStringLiteral("1 блюдо"));
    }

    // The section typed or chosen, a preset chosen, and the losses remembered as a preset of
    // their own; the dish renamed keeps them, its copy gets them, and deleting it drops them.
    void Section_And_Presets()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        auto* section = w->findChild<QComboBox*>(QStringLiteral("cboSection"));
        QVERIFY(section);
        section->setFocus(Qt::TabFocusReason);
        section->lineEdit()->selectAll();
        QVERIFY(Type_Keys(QStringLiteral("суп дня")));
        auto* presets = w->findChild<QComboBox*>(QStringLiteral("cboLossPreset"));
        QCOMPARE(presets->itemText(1), QStringLiteral("Варка"));
        presets->setFocus(Qt::TabFocusReason);
        // A dish without losses shows the first preset, "Без потерь": one down is "Варка", 6, 12
        // and 9 %.
        QCOMPARE(presets->currentText(), QStringLiteral("Без потерь"));
        // Choosing a preset copies its three numbers into the loss boxes, where they can still be
        // changed one by one, as is done with the fats below.
        QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(Box(w, "txtLossC")->text(), QStringLiteral("9"));
        QVERIFY(Dish_Part(w)->Save());
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи")), (clsDish_Fields{QStringLiteral("суп дня"), {6, 12, 9}}));

        Box(w, "txtLossF")->setFocus(Qt::TabFocusReason);
        Box(w, "txtLossF")->selectAll();
        QVERIFY(Type_Keys(QStringLiteral("10,5")));
        m_Messages->Type(QStringLiteral(" Варка на пару "));
        Button(w, "cmdLossPreset")->click();
        const QList<clsLoss_Preset> stored = Load_Loss_Presets();
        // The preset takes the losses as they stand in the boxes, 6 and 9 from «Варка» and the
        // 10,5 just typed, though the dish has not been saved with them. The blanks around its
        // name are dropped.
        QCOMPARE(stored.last(), (clsLoss_Preset{QStringLiteral("Варка на пару"), {6, 10.5, 9}}));
        // The first preset of one's own is added to the ready-made ones and does not take their
        // place.
        QCOMPARE(stored.size(), Default_Loss_Presets().size() + 1);
        QCOMPARE(presets->currentText(), QStringLiteral("Варка на пару"));

        Box(w, "txtName")->setText(QStringLiteral("Щи суточные"));
        QVERIFY(Dish_Part(w)->Save());
        // Section and losses are kept under the dish's name, so a rename has to move them: nothing
        // may remain under «Щи», or a later dish of that name would inherit them.
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи")), clsDish_Fields{});
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи суточные")).Losses, (clsLosses{6, 10.5, 9}));
        m_Messages->Type(QStringLiteral("Щи зелёные"));
        Button(w, "cmdCopy")->click();
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи зелёные")).Section, QStringLiteral("суп дня"));
        m_Messages->Answer(Msg_Answer::Yes);
        // After copying, the copy is the dish that is open, so it is the copy that gets deleted.
        // The original keeps its section.
        Button(w, "cmdDelete")->click();
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи зелёные")), clsDish_Fields{});
        QCOMPARE(Read_Dish_Fields(Soups, QStringLiteral("Щи суточные")).Section, QStringLiteral("суп дня"));
    }

    void Renamed_Dish()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        // Two blanks inside the name become one when the dish is stored, whereas the name of a
        // base keeps them as typed.
        Box(w, "txtName")->setText(QStringLiteral("Щи  из свежей капусты"));
        QVERIFY(Dish_Part(w)->Save());
        // Nothing is left under the old name: the two lines moved to the new one together with the
        // header.
        QVERIFY(Read_Recipe_Products(Soups, QStringLiteral("Щи")).empty());
        QCOMPARE(int(Read_Recipe_Products(Soups, QStringLiteral("Щи из свежей капусты")).size()), 2);
        QCOMPARE(Dish_Names(Soups), QStringList{"Щи из свежей капусты"});
        QCOMPARE(Dish_Part(w)->Original_Name(), QStringLiteral("Щи из свежей капусты"));
    }

    void Copy_And_Delete_Dish()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        m_Messages->Type(QStringLiteral("ЩИ"));
        Button(w, "cmdCopy")->click();
        // The prompt offers the old name with «(копия)» added. It is refused here because «ЩИ»
        // differs from «Щи» in case alone.
        QCOMPARE(m_Messages->Boxes[0].Preset, QStringLiteral("Щи (копия)"));
        QCOMPARE(Boxes(), (QStringList{"-|prompt|Рецептуры|Наименование копии блюда «Щи»:",
                                       Refusal("Блюдо «Щи» уже есть в базе «Супы».")}));
        m_Messages->Clear();
        m_Messages->Type(QStringLiteral("Щи зелёные"));
        Button(w, "cmdCopy")->click();
        QCOMPARE(Dish_Names(Soups), (QStringList{"Щи", "Щи зелёные"}));
        // The window goes on with the copy and no longer with the dish copied from, so further
        // edits belong to the copy.
        QCOMPARE(Dish_Part(w)->Original_Name(), QStringLiteral("Щи зелёные"));
        QCOMPARE(Lines_Grid(w)->Row_Count(), 2);

        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::No);
        Button(w, "cmdDelete")->click();
        const QString question = Question("Удалить блюдо «Щи зелёные» из базы «Супы»?");
        QCOMPARE(Boxes(), QStringList{question});
        QCOMPARE(Dish_Names(Soups).size(), 2);
        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::Yes);
        Button(w, "cmdDelete")->click();
        QCOMPARE(Boxes(), QStringList{question});
        QCOMPARE(Dish_Names(Soups), QStringList{"Щи"});
        QVERIFY(!Dish_Part(w)->Shown());
        // With the dish gone, the selection falls back to its base and the panel is hidden.
        QCOMPARE(clsTree_Adapter::Node_Key(Browser(w)->Tree()->Selected_Node()), Base_Key(1));
    }

    // Leaving a changed dish asks: Cancel stays with it, No drops the change, Yes stores it.
    void Leaving_A_Changed_Dish()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        Box(w, "txtOut")->setText(QStringLiteral("300"));
        const QString question = QStringLiteral("Q|Yes_No_Cancel|Рецептуры|Блюдо «Щи» изменено.\nСохранить изменения?");

        m_Messages->Answer(Msg_Answer::Cancel);
        Select(w, Base_Key(2));
        QCOMPARE(Boxes(), QStringList{question});
        // The selection had already moved to the other base when the question came, so Cancel has
        // to bring it back. Select lets the pending events run, and by this line the dish is
        // selected again with its typed output.
        QCOMPARE(clsTree_Adapter::Node_Key(Browser(w)->Tree()->Selected_Node()), Dish_Key(1, 1));
        QCOMPARE(Box(w, "txtOut")->text(), QStringLiteral("300"));

        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::No);
        Select(w, Base_Key(2));
        QCOMPARE(Boxes(), QStringList{question});
        QVERIFY(!Dish_Part(w)->Shown());
        // The base still has the output of 250: No threw the 300 away and did not merely hide it.
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Щи"))->l2, QStringLiteral("250"));

        Select(w, Dish_Key(1, 1));
        Box(w, "txtOut")->setText(QStringLiteral("300"));
        Box(w, "txtName")->setText(QStringLiteral("Щи суточные"));
        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::Yes);
        Select(w, Base_Key(2));
        // The question names the dish as the name box has it now, «Щи суточные», not as it is
        // stored.
        QCOMPARE(Boxes(), QStringList{QStringLiteral("Q|Yes_No_Cancel|Рецептуры|Блюдо «Щи суточные» изменено.\nСохранить изменения?")});
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Щи суточные"))->l2, QStringLiteral("300"));
        // The browser is read again and the user is where they went.
        QCOMPARE(clsTree_Adapter::Node_Key(Browser(w)->Tree()->Selected_Node()), Base_Key(2));
        Select(w, Base_Key(1));
        QCOMPARE(clsTree_Adapter::Node_Text(Browser(w)->Tree()->Node_By_Key(Dish_Key(1, 1))),
                 QStringLiteral("Щи суточные     [300]"));
    }

    // Closing the program with a changed dish asks once, whichever way it is closed; beside a
    // menu window with an unsaved menu, each window asks its own question once.
    void Closing_The_Program_With_A_Changed_Dish_data()
    {
        QTest::addColumn<bool>("by_key");            // Ctrl+Q, or the main window's close button
        QTest::addColumn<bool>("menu");              // an unsaved menu in the menu window too
        QTest::addColumn<QList<int>>("answers");     // 1 Да, 0 Нет, 2 Отмена, in the order asked
        QTest::addColumn<int>("asked");              // questions: the dish's, then the menu's
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stored");            // the changed dish is in the base
        for (const bool by_key : {false, true}) {
            const char* how = by_key ? "Ctrl+Q" : "close button";
            QTest::addRow("%s, Да", how) << by_key << false << QList<int>{1} << 1 << true << true;
            QTest::addRow("%s, Нет", how) << by_key << false << QList<int>{0} << 1 << true << false;
            QTest::addRow("%s, Отмена", how) << by_key << false << QList<int>{2} << 1 << false << false;
        }
        // The dish's change is given up and its window closes, then Cancel at the menu's question
        // stops the rest: the program stays open and the dish is not stored.
        QTest::newRow("with a menu: Нет, Отмена") << true << true << QList<int>{0, 2} << 2 << false << false;
        QTest::newRow("with a menu: Да, Нет") << false << true << QList<int>{1, 0} << 2 << true << true;
        // Cancel at the first question ends the closing at once, so the menu's question is not
        // asked.
        QTest::newRow("with a menu: Отмена") << true << true << QList<int>{2} << 1 << false << false;
    }
    void Closing_The_Program_With_A_Changed_Dish()
    {
        QFETCH(bool, by_key);
        QFETCH(bool, menu);
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        QFETCH(bool, stored);
        frmRecipes* w = Open();
        // A QPointer turns null when the window is destroyed, so the check further down can tell
        // whether the menu window is still there.
        QPointer<frmMenu> menu_window;
        if (menu) {
            menu_window = qobject_cast<frmMenu*>(m_Main->Open_Window(Main_Command::Menu));
            QVERIFY(menu_window);
            clsTree_Adapter* browser = Menu_Window::Browser(menu_window)->Tree();
            browser->Select_Node(browser->Node_By_Key(Base_Key(1)));
            // Children are counted from 1, so this is the first dish of the base. Adding it to the
            // menu is what makes the menu unsaved.
            browser->Select_Node(browser->Child(browser->Node_By_Key(Base_Key(1)), 1));
            Menu_Window::Menu_Tree(menu_window)->Select_Node(Menu_Window::Menu_Tree(menu_window)->Node_By_Number(1));
            Menu_Window::Button(menu_window, "cmdAdd")->click();
            QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
            // The recipe window is made the active child again, since the dish is edited there and
            // Ctrl+Q is pressed in one of its fields.
            m_Main->Mdi_Area()->setActiveSubWindow(w);
        }
        Select(w, Dish_Key(1, 1));
        Box(w, "txtCode")->setText(QStringLiteral("124-а"));
        // Drops the boxes recorded so far, so that the list compared below holds the questions of
        // the closing and nothing earlier.
        m_Messages->Clear();
        for (const int answer : answers)
            m_Messages->Answer(answer == 1 ? Msg_Answer::Yes : answer == 0 ? Msg_Answer::No : Msg_Answer::Cancel);

        if (by_key) {
            Box(w, "txtCode")->setFocus();
            // A key press returns no result, unlike close() in the other branch; whether the
            // program closed is then seen from the main window's visibility.
            QTest::keyClick(Box(w, "txtCode"), Qt::Key_Q, Qt::ControlModifier);
        } else {
            QCOMPARE(m_Main->close(), closed);
        }

        QStringList boxes = {QStringLiteral("Q|Yes_No_Cancel|Рецептуры|Блюдо «Щи» изменено.\nСохранить изменения?")};
        if (asked > 1)
            boxes << QStringLiteral("Q|Yes_No_Cancel|Меню|Сохранить меню?");
        QCOMPARE(Boxes(), boxes);
        QCOMPARE(m_Main->isVisible(), !closed);
        QCOMPARE(Read_Recipe_Header(Soups, QStringLiteral("Щи"))->l3.toString(),
                 stored ? QStringLiteral("124-а") : QStringLiteral("124"));
        if (!closed) {
            // Whoever said Отмена is still open, with what it holds; a window answered Нет
            // before it has closed.
            const bool recipes_open = answers.first() == 2;
            // The closed child may leave the main window a little later, so the comparison is
            // repeated for a while and not made just once.
            QTRY_COMPARE(m_Main->Child_Window(Main_Command::Recipes) != nullptr, recipes_open);
            if (recipes_open)
                QCOMPARE(Box(w, "txtCode")->text(), QStringLiteral("124-а"));
            if (menu) {
                QVERIFY(menu_window);
                QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
            }
            // Closing again asks again, once a window.
            m_Messages->Clear();
            // Two answers are queued, enough for both windows. How many are used depends on what
            // is still open: after «Нет, Отмена» just the menu's, after a single «Отмена» with a
            // menu both.
            m_Messages->Answer(Msg_Answer::No);
            m_Messages->Answer(Msg_Answer::No);
            QVERIFY(m_Main->close());
            QCOMPARE(m_Messages->Boxes.size(), int(recipes_open) + int(menu));
        }
    }

    void Net_From_Processing_data()
    {
        QTest::addColumn<int>("line");       // of the dish written: 1 potatoes, 2 meat; 3 carrots added
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("net");
        QTest::newRow("standard") << 1 << QStringList{"(стандартн.) — 100,00 %"} << 1 << "120";
        // The meat's gross mass is 80,4, and 85 % of it is 68,34. The second way has no number and
        // is listed as not set.
        QTest::newRow("variants") << 2 << QStringList{"зачистка — 85,00 %", "обвалка — не задана"} << 1 << "68,34";
        // Carrots get one item per month. February, the second item, gives 72,5 % of the gross 10,
        // which is 7,25.
        QTest::newRow("months of a seasonal product")
            << 3
            << QStringList{"Январь — 80,00 %",  "Февраль — 72,50 %", "Март — не задана",    "Апрель — не задана",
                           "Май — не задана",    "Июнь — не задана",  "Июль — не задана",    "Август — не задана",
                           "Сентябрь — не задана", "Октябрь — не задана", "Ноябрь — не задана", "Декабрь — не задана"}
            << 2 << "7,25";
    }
    void Net_From_Processing()
    {
        QFETCH(int, line);
        QFETCH(QStringList, items);
        QFETCH(int, chosen);
        QFETCH(QString, net);
        frmRecipes* w = Open();
        Write_Dish(w, QStringLiteral("Борщ"));
        // The third line exists for the seasonal product; the rows for potatoes and meat use the
        // lines Write_Dish made.
        m_Picks = {Product(21, "Морковь", "Морковь столовая")};
        Button(w, "cmdAddLine")->click();
        Type_Cell(w, 3, clsRecipe_Lines::Col_Gross, QStringLiteral("10"));
        Lines_Grid(w)->Select_Cell(line, clsRecipe_Lines::Col_Net);
        // Builds the menu for the selected line without showing it, so its items can be read and
        // chosen directly. The gross mass has to be there already, as the net mass is worked out
        // from it.
        QVERIFY(Lines_Part(w)->Prepare_Net_Menu());
        QStringList captions;
        for (int n = 1; n <= Net_Menu(w)->Item_Count(); ++n)
            captions << Net_Menu(w)->Item_Caption(n);
        QCOMPARE(captions, items);
        // An item without a value cannot be chosen.
        for (int n = 1; n <= items.size(); ++n)
            QCOMPARE(Net_Menu(w)->Item_Enabled(n), !items[n - 1].endsWith(QStringLiteral("не задана")));
        QVERIFY(Net_Menu(w)->Choose(chosen));
        QCOMPARE(Cell(w, line, clsRecipe_Lines::Col_Net), net);
        // And the net mass may still be typed instead.
        Type_Cell(w, line, clsRecipe_Lines::Col_Net, QStringLiteral("7"));
        QCOMPARE(Cell(w, line, clsRecipe_Lines::Col_Net), QStringLiteral("7"));
    }

    void Net_Refused_Without_Gross()
    {
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        m_Picks = {Product(22, "Мясо", "Говядина")};
        Button(w, "cmdAddLine")->click();
        // A line just added has no gross mass to take a share of, so no menu is offered and the
        // user is told what to fill in first.
        QVERIFY(!Lines_Part(w)->Prepare_Net_Menu());
        QCOMPARE(Boxes(), QStringList{Refusal("Блюдо «Щи», строка 3 (Говядина): сначала укажите массу брутто.")});
    }

    // The menu window finds a dish written here, when opened afterwards and when open already.
    void Menu_Window_Sees_The_Changes()
    {
        frmRecipes* w = Open();
        auto* menu = qobject_cast<frmMenu*>(m_Main->Open_Window(Main_Command::Menu));
        QVERIFY(menu);
        clsTree_Adapter* browser = Menu_Window::Browser(menu)->Tree();
        browser->Select_Node(browser->Node_By_Key(Base_Key(1)));
        QCOMPARE(browser->Child_Count(browser->Node_By_Key(Base_Key(1))), 1);

        m_Main->Mdi_Area()->setActiveSubWindow(w);
        Write_Dish(w, QStringLiteral("Борщ"));
        QVERIFY(Dish_Part(w)->Save());
        // Storing the dish does not touch the open menu window: its browser still shows the one
        // dish it had read.
        QCOMPARE(browser->Child_Count(browser->Node_By_Key(Base_Key(1))), 1);

        // The open one reads the bases again when the user goes back to its browser.
        m_Main->Mdi_Area()->setActiveSubWindow(menu);
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        // Getting the focus is what makes the menu's browser read the bases again, so the event is
        // sent to it directly.
        QApplication::sendEvent(Menu_Window::Tree_Widget(menu, "trvBl"), &focus);
        // The node is looked up after the reading, because the tree may have been built anew and a
        // pointer taken before would then be stale. The base selected earlier is still the one
        // selected.
        QTreeWidgetItem* base = browser->Node_By_Key(Base_Key(1));
        QVERIFY(base);
        QCOMPARE(clsTree_Adapter::Node_Key(browser->Selected_Node()), Base_Key(1));
        QCOMPARE(browser->Child_Count(base), 2);
        // «Борщ» was written after «Щи» but stands first, so the dishes are not listed in the
        // order they were stored.
        QCOMPARE(clsTree_Adapter::Node_Text(browser->Child(base, 1)), QStringLiteral("Борщ     [200/50]"));

        // And adds it to the menu.
        browser->Select_Node(browser->Child(base, 1));
        Menu_Window::Menu_Tree(menu)->Select_Node(Menu_Window::Menu_Tree(menu)->Node_By_Number(1));
        Menu_Window::Button(menu, "cmdAdd")->click();
        QCOMPARE(Variant_Dishes(1)->colBludo()->Count(), 1);
        QCOMPARE(Variant_Dishes(1)->colBludo()->Item(1)->clsProds()->FullName, QStringLiteral("Борщ"));
    }

    // "Импорт пищевой ценности..." opens its dialog on the file chosen, whatever is selected.
    void Nutrient_Import_From_The_Window()
    {
        const QString file = m_Files.filePath(QStringLiteral("пищевая ценность.xlsx"));
        // One row gives a code without a name, the other a name without a code. Together they go
        // through both ways of finding the product.
        QVERIFY(Write_Xlsx(file, {{"Код", "Продукт", "Белки", "Жиры", "Углеводы", "Ккал"},
                                  {20.0, "", 2.0, 0.4, 16.3, 77.0},
                                  {"", "Морковь столовая", 1.3, 0.1, 6.9, ""}}));
        frmRecipes* w = Open();
        QCOMPARE(Button(w, "cmdNutrientImport")->text(), QStringLiteral("Импорт пищевой &ценности..."));
        m_Messages->Give_File(file);
        Button(w, "cmdNutrientImport")->click();
        QCOMPARE(m_Messages->Files.size(), 1);
        QCOMPARE(m_Messages->Files[0].Title, QStringLiteral("Импорт пищевой ценности"));
        // The click has returned with the dialog still open, so the test works it through its own
        // methods and needs no timer, unlike the product picker.
        auto* dialog = w->findChild<frmNutrient_Import*>();
        QVERIFY(dialog);
        QVERIFY(dialog->Next());
        QCOMPARE(dialog->Plan().Lines.size(), 2);
        QCOMPARE(dialog->Plan().Lines[0].Product, 20);
        QCOMPARE(dialog->Plan().Lines[1].Product, 21);
        m_Messages->Answer(Msg_Answer::Yes);
        QVERIFY(dialog->Import());
        // An empty energy cell is stored as no value, not as zero and not as a worked-out number.
        QCOMPARE(Read_Product_Nutrients(21), (clsProduct_Nutrients{1.3, 0.1, 6.9, std::nullopt}));
        QCOMPARE(Read_Product_Nutrients(20), (clsProduct_Nutrients{2.0, 0.4, 16.3, 77.0}));
    }

    void Import_And_Export_From_The_Window()
    {
        const QString cards = m_Files.filePath(QStringLiteral("салаты.xlsx"));
        QVERIFY(Write_Xlsx(cards, {{"Блюдо", "Выход", "Код блюда", "Код продукта", "Продукт", "Брутто", "Нетто"},
                                   {"Винегрет", "100", "1", 20.0, "", 30.0, 25.0},
                                   {"Винегрет", "100", "1", 21.0, "", 20.0, 16.0},
                                   {"Салат мясной", "150", "2", "", "Говядина", 60.0, 50.0}}));
        frmRecipes* w = Open();
        Select(w, Base_Key(2));
        m_Messages->Give_File(cards);
        Button(w, "cmdImport")->click();
        QCOMPARE(m_Messages->Files.size(), 1);
        QCOMPARE(m_Messages->Files[0].Title, QStringLiteral("Импорт рецептур"));
        QCOMPARE(m_Messages->Files[0].Kind, File_Kind::Table_To_Read);
        auto* dialog = w->findChild<frmImport*>();
        QVERIFY(dialog);
        // The heading and three lines of products.
        QCOMPARE(dialog->Table().Row_Count(), 4);
        QCOMPARE(dialog->cboColumn(Import_Field::Net)->currentText(), QStringLiteral("G — Нетто"));

        // A wrong column choice is refused with its text.
        dialog->Set_Column(Import_Field::Net, 6);
        QVERIFY(!dialog->Next());
        QCOMPARE(Boxes(), QStringList{Refusal("Столбец F выбран и для «Брутто», и для «Нетто».")});
        dialog->Set_Column(Import_Field::Net, 7);
        m_Messages->Clear();
        QVERIFY(dialog->Next());
        QCOMPARE(dialog->Step(), 1);
        // Three rows of the file make two dishes: the two of «Винегрет» are joined by the dish's
        // name.
        QCOMPARE(dialog->grdDishes()->rowCount(), 2);
        QCOMPARE(dialog->grdDishes()->item(1, 3)->text(), QStringLiteral("будет добавлено"));
        // Reads as two lines, both found by the product's code. The line of «Салат мясной» has no
        // code and is found by its name instead.
        QCOMPARE(dialog->grdDishes()->item(0, 5)->text(), QStringLiteral("2: по коду 2"));
        dialog->grdDishes()->setCurrentCell(1, 1);
        QCOMPARE(dialog->grdLines()->item(0, 5)->text(), QStringLiteral("по наименованию"));
        // The preview has written nothing yet; the dishes get into the base with Import, after the
        // question is answered.
        QVERIFY(Dish_Names(Salads).isEmpty());

        m_Messages->Answer(Msg_Answer::Yes);
        QVERIFY(dialog->Import());
        QCOMPARE(Boxes(), (QStringList{Question("Добавить в базу «Салаты» блюд: 2?"),
                                       "I|OK|Рецептуры|В базу «Салаты» добавлено блюд: 2, из них заменено: 0."}));
        QCOMPARE(Dish_Names(Salads), (QStringList{"Винегрет", "Салат мясной"}));
        QTreeWidgetItem* base = Browser(w)->Tree()->Node_By_Key(Base_Key(2));
        // The browser shows the imported dishes without the user having to select the base again.
        QCOMPARE(Browser(w)->Tree()->Child_Count(base), 2);

        m_Messages->Clear();
        // The file is named without a suffix, and the export adds ".xlsx" itself, as the path in
        // its message shows.
        m_Messages->Give_File(m_Files.filePath(QStringLiteral("выгрузка")));
        Button(w, "cmdExport")->click();
        QCOMPARE(m_Messages->Files.last().Kind, File_Kind::Xlsx_To_Write);
        const QString exported = m_Files.filePath(QStringLiteral("выгрузка.xlsx"));
        QCOMPARE(Boxes(), QStringList{QStringLiteral("I|OK|Рецептуры|База «Салаты» выгружена в файл\n%1\nБлюд: 2.")
                                          .arg(QDir::toNativeSeparators(exported))});
        // The heading and the three lines imported before, so the export gives back the same
        // number of rows the import had read.
        QCOMPARE(Read_Sheet_File(exported).Row_Count(), 4);
    }

    // The export asks before it replaces a file, about the file it really writes: a name typed
    // without ".xlsx" names the workbook with it. No offers the dialog again, at that name.
    void Export_Over_An_Existing_File_data()
    {
        QTest::addColumn<QStringList>("typed");     // the names given to the dialog, in turn; "" cancels
        QTest::addColumn<int>("answer");            // to the question, when it is asked: 1 Yes, 0 No
        QTest::addColumn<QString>("written");       // the workbook written; "" when none
        QTest::addColumn<bool>("asked");
        QTest::newRow("typed without the suffix, Yes") << QStringList{"Супы"} << 1 << "Супы.xlsx" << true;
        QTest::newRow("typed with the suffix, Yes") << QStringList{"Супы.xlsx"} << 1 << "Супы.xlsx" << true;
        QTest::newRow("No, then cancelled") << QStringList{"Супы", ""} << 0 << "" << true;
        QTest::newRow("No, then another name") << QStringList{"Супы", "Супы новые"} << 0 << "Супы новые.xlsx" << true;
        QTest::newRow("a new file") << QStringList{"Первые блюда"} << 1 << "Первые блюда.xlsx" << false;
    }
    void Export_Over_An_Existing_File()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, answer);
        QFETCH(QString, written);
        QFETCH(bool, asked);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString existing = folder.filePath(QStringLiteral("Супы.xlsx"));
        // Plain text and not a workbook: if the file is left alone, these very bytes must be read
        // back later.
        const QByteArray old_content("the user's own workbook");
        {
            // The braces close the file, and with that its contents reach the disk, before the
            // export looks at it.
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old_content);
        }
        // An empty name cancels the file box.
        for (const QString& name : typed)
            m_Messages->Give_File(name.isEmpty() ? QString() : folder.filePath(name));
        frmRecipes* w = Open();
        Select(w, Base_Key(1));
        // A single answer is queued, as no row leads to a second question: after No the next name
        // is either empty or that of a new file. In the row where nothing is asked it stays
        // unused.
        m_Messages->Answer(answer ? Msg_Answer::Yes : Msg_Answer::No);
        Button(w, "cmdExport")->click();

        QStringList boxes;
        if (asked)
            boxes << QStringLiteral("Q|Yes_No|Экспорт базы рецептур|Файл «%1» уже существует.\nЗаменить его?")
                         .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Супы.xlsx"))));
        if (!written.isEmpty())
            boxes << QStringLiteral("I|OK|Рецептуры|База «Супы» выгружена в файл\n%1\nБлюд: 1.")
                         .arg(QDir::toNativeSeparators(folder.filePath(written)));
        QCOMPARE(Boxes(), boxes);
        // After No the dialog opens again at the file the question named.
        if (asked && !answer)
            QCOMPARE(m_Messages->Files.value(1).Suggested, folder.filePath(QStringLiteral("Супы.xlsx")));
        // The heading and the two lines of «Щи», the one dish of the base.
        if (!written.isEmpty())
            QCOMPARE(Read_Sheet_File(folder.filePath(written)).Row_Count(), 3);
        const bool replaced = written == QStringLiteral("Супы.xlsx");
        // Unless the user agreed to the replacement, the old file must be the same to the last
        // byte.
        if (!replaced) {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old_content);
        }
        // Only what was asked for is in the folder.
        QStringList files = {QStringLiteral("Супы.xlsx")};
        if (!written.isEmpty() && !replaced)
            files << written;
        // Both lists have to be in the same order. The blank sorts before the point, so «Супы
        // новые.xlsx» comes ahead of «Супы.xlsx».
        files.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), files);
    }

    // Nothing that is shown overlaps, and everything lies inside the window, small or large.
    void Layout_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("default size") << false;
        QTest::newRow("maximised") << true;
    }
    void Layout()
    {
        QFETCH(bool, maximised);
        frmRecipes* w = Open();
        Select(w, Dish_Key(1, 1));
        if (maximised)
            w->showMaximized();
        // Lets the pending resize and layout events run; measured earlier, the controls could
        // still have their old places.
        QApplication::processEvents();
        QWidget* client = w->widget();
        QList<QWidget*> shown;
        // Searches at all depths, so controls inside frames are found too. The kinds picked below
        // are compared, while frames and other containers are not.
        for (QWidget* child : client->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child)
                                 || qobject_cast<QPushButton*>(child) || qobject_cast<QTreeWidget*>(child)
                                 || qobject_cast<QTableWidget*>(child);
            if (control && child->isVisible() && child != Box(w, "txtEdit"))
                shown << child;
        }
        // Guards against a test that passes for want of anything to check: with few or no controls
        // found, the loops below would hardly compare a thing.
        QVERIFY(shown.size() >= 20);
        for (QWidget* a : shown) {
            // A widget's own position is relative to its parent, so each rectangle is brought to
            // the coordinates of the window's content before controls from different frames are
            // compared.
            const QRect ra(a->mapTo(client, QPoint(0, 0)), a->size());
            QVERIFY2(client->rect().contains(ra), qPrintable(a->objectName()));
            for (QWidget* b : shown) {
                // A control lying within another one covers part of it by nature, so such pairs
                // are passed over in both directions.
                if (a == b || a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect rb(b->mapTo(client, QPoint(0, 0)), b->size());
                QVERIFY2(!ra.intersects(rb), qPrintable(a->objectName() + u' ' + b->objectName()));
            }
        }
    }
};

// Makes the application object the widgets need and runs the private slots as tests. The moc file
// included after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tstFrm_Recipes)
#include "test_frm_recipes.moc"
