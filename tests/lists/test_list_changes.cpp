// Changes made in the list windows reach the menu window: a sale point added, renamed or
// deleted shows in an open menu window's list at once, the chosen one still chosen; a renamed
// menu variant shows in a menu window opened afterwards, its name exactly as typed.

#include "lists_test_bases.h"
#include "support/menu_window_parts.h"

#include "controls/tree_adapter.h"
#include "lists/f_real.h"
#include "lists/frm_rename_menu.h"
#include "menu/frm_menu.h"
#include "model/workspace.h"
#include "settings/menu_names.h"
#include "shell/mdi_main.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QTest>

#include <memory>

using namespace Menu_Window;

namespace {

// Texts come in index order, so a comparison with the result checks the order of the list as well
// as its contents.
QStringList Entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The variants are the tree's top-level nodes, reached with a null parent. The tree adapter counts
// children from 1, unlike the combo boxes and list rows of these tests, which count from 0.
QStringList Variant_Nodes(const frmMenu& menu)
{
    QStringList texts;
    const clsTree_Adapter& tree = *Menu_Tree(&menu);
    for (int i = 1; i <= tree.Child_Count(nullptr); ++i)
        texts << clsTree_Adapter::Node_Text(tree.Child(nullptr, i));
    return texts;
}

}

// Every test gets its own settings, bases and main window, so what one test renames or deletes is
// not seen by the next. Windows are opened through the main window by command and driven by their
// command methods; the answers to their boxes are handed to m_Messages beforehand.
class tstList_Changes : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsLists_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<mdiMain> m_Main;

    // Gives null when the command opens nothing or a window of another class, so the callers check
    // the result before using it.
    template <class T>
    T* Open(Main_Command command)
    {
        return qobject_cast<T*>(m_Main->Open_Window(command));
    }

private slots:
    void initTestCase()
    {
        Register_Window(Main_Command::Menu, [] { return new frmMenu; });
        Register_Window(Main_Command::Sale_Points, [] { return new fReal; });
        Register_Window(Main_Command::Menu_Variants, [] { return new frmRenameMenu; });
    }

    // The order matters: the settings are replaced before anything reads them, the bases are
    // filled and checked before they are connected, and the main window comes last, over a
    // finished workspace.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        m_Bases->Sale_Point(1, QStringLiteral("Столовая"));
        m_Bases->Sale_Point(2, QStringLiteral("Буфет"));
        // The ID skips from 2 to 5, so here a row's place does not give its ID: "Кафе" is at index
        // 2 with ID 5.
        m_Bases->Sale_Point(5, QStringLiteral("Кафе"));
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
        Load_Menu_Names();
        Create_Menu_Dishes();
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1400, 900);
        m_Main->show();
    }
    void cleanup()
    {
        // Taken down in the reverse of the order of use: the windows go first, while the bases,
        // messages and settings they work with still exist.
        m_Main.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Sale_Points_Reach_An_Open_Menu_Window()
    {
        auto* menu = Open<frmMenu>(Main_Command::Menu);
        QVERIFY(menu);
        // Index 1 is "Буфет", the same row that Rename_Command(1) renames below, so the chosen
        // entry itself changes its text.
        List(menu, "cboReal")->setCurrentIndex(1);
        auto* points = Open<fReal>(Main_Command::Sale_Points);
        QVERIFY(points);

        // The name is given before the command, because the command asks for it and finishes
        // within the one call.
        m_Messages->Type(QStringLiteral("Бар \"Уют\""));
        points->Rename_Command(1);
        QCOMPARE(Entries(List(menu, "cboReal")), QStringList({"Столовая", "Бар \"Уют\"", "Кафе"}));
        QCOMPARE(List(menu, "cboReal")->currentText(), QStringLiteral("Бар \"Уют\""));

        // The sale point before the chosen one goes: the chosen one stays chosen, not its place.
        points->lReal()->setCurrentRow(0);
        // "Столовая" goes and the chosen entry moves from index 1 to 0. A list that kept its index
        // would now show "Кафе".
        points->Delete_Command();
        QCOMPARE(Entries(List(menu, "cboReal")), QStringList({"Бар \"Уют\"", "Кафе"}));
        QCOMPARE(List(menu, "cboReal")->currentText(), QStringLiteral("Бар \"Уют\""));

        m_Messages->Type(QStringLiteral("Школа"));
        points->Add_Command();
        QCOMPARE(Entries(List(menu, "cboReal")), QStringList({"Бар \"Уют\"", "Кафе", "Школа"}));
        QCOMPARE(List(menu, "cboReal")->currentText(), QStringLiteral("Бар \"Уют\""));

        // The chosen one itself goes: the first is chosen while the menu is empty...
        points->lReal()->setCurrentRow(0);
        points->Delete_Command();
        QCOMPARE(List(menu, "cboReal")->currentText(), QStringLiteral("Кафе"));
        // ...and none while the menu holds dishes priced for the sale point that went.
        List(menu, "cboReal")->setEnabled(false);
        // Disabling the box by hand is all that sets this deletion apart from the one before it;
        // no dish is added to the menu. Row 0 is now "Кафе", the chosen sale point.
        points->lReal()->setCurrentRow(0);
        points->Delete_Command();
        QCOMPARE(Entries(List(menu, "cboReal")), QStringList({"Школа"}));
        // -1 is a combo box without a current entry, although "Школа" is still there to be chosen.
        QCOMPARE(List(menu, "cboReal")->currentIndex(), -1);
    }

    void Renamed_Variant_Reaches_A_Menu_Window_Opened_Afterwards()
    {
        auto* variants = Open<frmRenameMenu>(Main_Command::Menu_Variants);
        QVERIFY(variants);
        m_Messages->Type(QStringLiteral("Меню \"Д'Артаньян\""));
        // Entry 1 is the second variant. Its new name holds both kinds of quotes, and the first
        // and third variants must come through unchanged.
        variants->Rename_Command(1);
        auto* menu = Open<frmMenu>(Main_Command::Menu);
        QVERIFY(menu);
        QCOMPARE(Variant_Nodes(*menu), QStringList({"Основное меню", "Меню \"Д'Артаньян\"", "Банкетное меню"}));

        // An open menu window takes the changed list when it is cleared.
        m_Messages->Type(QStringLiteral("Детское"));
        variants->Add_Command();
        // Still three nodes: adding a variant alone leaves the open window's tree as it was.
        QCOMPARE(Variant_Nodes(*menu).size(), 3);
        m_Messages->Answer(Msg_Answer::Yes);
        Commands(menu)->Clear_Menu(true);
        QCOMPARE(Variant_Nodes(*menu), QStringList({"Основное меню", "Меню \"Д'Артаньян\"", "Банкетное меню", "Детское"}));
    }

    void Quoted_Variant_Names_Match_Literally_When_A_Menu_Is_Read()
    {
        // Variant names with quotes, and one with the query language's wildcards, each stored
        // with a dish of its own.
        const QStringList names{"Меню \"Д'Артаньян\"", "Меню *", "Меню ?"};
        // Row i gets variant names[i], dish "Блюдо i+1" and product code i+1, so a dish under the
        // wrong variant can be told by its number. Taken as patterns, "Меню *" would fit all three
        // names and "Меню ?" would fit itself and "Меню *".
        for (int i = 0; i < names.size(); ++i)
            m_Bases->Calc_Row(Menu_Table, {"Date", "ID_Real", "NameMenu", "BaseName", "NameBl", "Out", "Kol", "KodProd", "Price",
                                           "Brutto", "Netto", "SN", "FN"},
                              {QStringLiteral("05.03.2024"), 1, names[i], QStringLiteral("База"),
                               QStringLiteral("Блюдо %1").arg(i + 1), 250.0, 0.0, i + 1, 1.5, 100.0, 80.0,
                               QStringLiteral("Продукт"), QStringLiteral("Продукт")});
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        auto* variants = Open<frmRenameMenu>(Main_Command::Menu_Variants);
        QVERIFY(variants);
        // All three variants are renamed, so the list holds exactly the stored names, in the same
        // order.
        for (int entry = 0; entry < 3; ++entry) {
            m_Messages->Type(names[entry]);
            variants->Rename_Command(entry);
        }
        QCOMPARE(Menu_Names, names);

        auto* menu = Open<frmMenu>(Main_Command::Menu);
        QVERIFY(menu);
        QCOMPARE(Variant_Nodes(*menu), names);
        List(menu, "cboMenu")->setCurrentIndex(List(menu, "cboMenu")->findText(QStringLiteral("05.03.2024"), Qt::MatchStartsWith));
        // Index 0 is "Столовая" with ID 1, the ID_Real of the stored rows.
        List(menu, "cboReal")->setCurrentIndex(0);
        Button(menu, "cmdReadMenu")->click();
        // Reading must fill the existing variants, neither adding a node for a name it failed to
        // match nor changing their order.
        QCOMPARE(Variant_Nodes(*menu), names);
        // Each variant holds its own dish only.
        const clsTree_Adapter& tree = *Menu_Tree(menu);
        for (int i = 1; i <= 3; ++i) {
            QTreeWidgetItem* variant = tree.Child(nullptr, i);
            // One group with one dish is expected under each variant. A name matched as a pattern
            // would bring in the dishes of other variants and raise one of these counts.
            QCOMPARE(tree.Child_Count(variant), 1);
            QTreeWidgetItem* group = tree.Child(variant, 1);
            QCOMPARE(tree.Child_Count(group), 1);
            QVERIFY(clsTree_Adapter::Node_Text(tree.Child(group, 1)).startsWith(QStringLiteral("Блюдо %1").arg(i)));
        }
    }
};

QTEST_MAIN(tstList_Changes)
#include "test_list_changes.moc"
