/*
 * Checks how a grid's columns take their width, order and visibility from stored settings and
 * column definitions, and how a popup menu takes its look from the same store. Each test opens a
 * clsTemp_Settings first, and a width a grid is to find there is saved before its Fixture is
 * built, because the fixture looks widths up while it adds columns. Other steps change the header
 * as a user would and read the settings back. The adapter counts columns from 1 and the Qt header
 * from 0. Widths are kept in twips and shown in whole pixels, so expected values pass through both
 * conversions.
 */
#include "controls/grid_layout.h"
#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace {

// Settings section from which Fixture's columns read their widths; a width saved under another
// section would not reach the grid.
const QString Products = QStringLiteral("Продукты");

// The markup grid of the product window as it defines its columns.
QList<clsStored_Column> Markup_Columns()
{
    // In order: key, header, alignment, name of the width setting, default width in twips. A
    // visibility flag and a sample text may follow. At 96 dpi a pixel is 15 twips, so 150 is 10
    // pixels and 50 about 3, too narrow for these headers.
    return {{"nam01", "Место реализации", clsGrid_Adapter::Align::Left, "ncl1", 150},
            {"nac01", "Наценка, %", clsGrid_Adapter::Align::Right, "ncl2", 50},
            {"prc01", "Цена", clsGrid_Adapter::Align::Right, "ncl3", 50}};
}

struct Fixture
{
    // Declared before grid, whose initialiser takes its address: members are built in the order of
    // declaration.
    QTableWidget table;
    clsGrid_Adapter* grid = new clsGrid_Adapter(&table);
    // Adds the columns one at a time and looks up each width as it goes, so a width must be saved
    // before the fixture is made.
    explicit Fixture(const QList<clsStored_Column>& columns = Markup_Columns())
    {
        for (const clsStored_Column& column : columns)
            Add_Stored_Column(*grid, Products, column);
    }
};

}

class tstGrid_Layout : public QObject
{
    Q_OBJECT

private slots:
    void Stored_Width_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        // A null string stands for no setting at all: the test then skips the save.
        QTest::newRow("nothing stored: the default") << QString() << 150;
        QTest::newRow("a stored width") << "2400" << 2400;
        QTest::newRow("blanks around it") << " 900 " << 900;
        // Zero is a width in its own right and doesn't fall back to the default, unlike -30 below.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative: the default") << "-30" << 150;
        QTest::newRow("not a number: the default") << "широкая" << 150;
        // A decimal comma makes the whole text unusable: the result is 150, not 12.
        QTest::newRow("a fraction: the default") << "12,5" << 150;
    }
    void Stored_Width()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        clsTemp_Settings settings;
        if (!stored.isNull())
            Reg_Save_Section(Products, "ncl1", stored);
        QCOMPARE(Stored_Column_Width(Products, "ncl1", 150), width);
    }

    // The defaults are a few pixels wide: a column nobody has sized shows its header whole,
    // and one the user has sized comes back exactly as wide.
    void Defaults_Show_The_Header()
    {
        clsTemp_Settings settings;
        // Only ncl3 is stored, so columns 1 and 2 are handled as never sized and column 3 as sized
        // by the user.
        Reg_Save_Section(Products, "ncl3", "2000");
        Fixture f;
        QCOMPARE(f.grid->Column_Count(), 3);
        QCOMPARE(f.grid->Column_Key(2), QStringLiteral("nac01"));
        QHeaderView* header = f.table.horizontalHeader();
        for (int column : {1, 2}) {
            const QString caption = f.table.horizontalHeaderItem(column - 1)->text();
            QVERIFY2(header->sectionSize(column - 1) >= header->fontMetrics().horizontalAdvance(caption),
                     qPrintable(caption));
            // Widening a column to its header must leave it in a mode where the user can still
            // drag its edge.
            QCOMPARE(header->sectionResizeMode(column - 1), QHeaderView::Interactive);
        }
        // A width goes to whole pixels and back, so it may not return as stored: at 15 twips a
        // pixel 2000 becomes 133 pixels and reads back as 1995. The expected value takes the same
        // path.
        QCOMPARE(f.grid->Column_Width(3), Pixels_To_Twips(Twips_To_Pixels(2000)));
        // The default is kept where it is the wider one.
        Fixture wide({{"pro01", "П", clsGrid_Adapter::Align::Left, "col1", 3000}});
        // At 96 dpi 3000 twips are 200 pixels, far more than the one-letter header needs.
        QCOMPARE(wide.grid->Column_Width(1), Pixels_To_Twips(Twips_To_Pixels(3000)));
        // The sixth field is false, which hides the column, yet it still counts as column 1.
        Fixture hidden({{"idd01", "Код строки", clsGrid_Adapter::Align::Left, "col7", 50, false}});
        QVERIFY(!hidden.grid->Column_Visible(1));
        // Defining the columns stores nothing.
        QCOMPARE(Reg_Get_Section(Products, "ncl1", "absent"), QStringLiteral("absent"));
    }

    // A column nobody has sized shows its sample whole; one the user sized keeps its width.
    void Sample_Shown_Whole()
    {
        clsTemp_Settings settings;
        Reg_Save_Section(Products, "col3", "705");
        const QString sample = QStringLiteral("ООО \"Мясокомбинат Заречный\"");
        Fixture f({{"pro01", "Поставщик", clsGrid_Adapter::Align::Left, "col1", 200, true, sample},
                   {"prc01", "Цена", clsGrid_Adapter::Align::Right, "col3", 50, true, "000000,00"}});
        // The sample is measured with the table's font, not the header's. It is much longer than
        // the header text, so it decides the width here.
        QVERIFY(f.table.columnWidth(0) >= f.table.fontMetrics().horizontalAdvance(sample));
        QCOMPARE(f.grid->Column_Width(2), Pixels_To_Twips(Twips_To_Pixels(705)));
    }

    // A grid's columns added in one go come out as added one at a time: stored widths as
    // stored, the others at least as wide as their header and sample.
    void Columns_Added_At_Once()
    {
        clsTemp_Settings settings;
        Reg_Save_Section(Products, "col3", "705");
        // Text that is no number counts as no width, so col2 is treated as never sized and has to
        // fit its header.
        Reg_Save_Section(Products, "col2", "много");
        const QList<clsStored_Column> columns{
            {"pro01", "Поставщик", clsGrid_Adapter::Align::Left, "col1", 200, true, "ООО \"Мясокомбинат Заречный\""},
            {"kol01", "Количество", clsGrid_Adapter::Align::Right, "col2", 50, true, "00000,0"},
            {"prc01", "Цена за 1 ед.", clsGrid_Adapter::Align::Right, "col3", 50, true, "000000,00"},
            {"idd01", "Код строки", clsGrid_Adapter::Align::Right, "col7", 50, false}};
        Fixture one_by_one(columns);
        // The empty list has to be passed: without an argument the constructor would add the
        // markup columns.
        Fixture at_once(QList<clsStored_Column>{});
        // The result is 1 for four columns added to an empty grid, so it is not their count; the
        // first new column has that number.
        QCOMPARE(Add_Stored_Columns(*at_once.grid, Products, columns), 1);
        QCOMPARE(at_once.grid->Column_Count(), 4);
        for (int column = 1; column <= 4; ++column) {
            QCOMPARE(at_once.grid->Column_Key(column), one_by_one.grid->Column_Key(column));
            QCOMPARE(at_once.grid->Column_Width(column), one_by_one.grid->Column_Width(column));
            QCOMPARE(at_once.grid->Column_Visible(column), one_by_one.grid->Column_Visible(column));
            QCOMPARE(at_once.table.horizontalHeaderItem(column - 1)->text(), columns[column - 1].Header);
        }
        // The comparison above would also pass if both ways were wrong alike, so from here the
        // widths are checked on their own.
        QCOMPARE(at_once.grid->Column_Width(3), Pixels_To_Twips(Twips_To_Pixels(705)));
        QVERIFY(at_once.table.columnWidth(1) >= at_once.table.horizontalHeader()->fontMetrics().horizontalAdvance("Количество"));
        QVERIFY(at_once.table.columnWidth(0) >= at_once.table.fontMetrics().horizontalAdvance(columns[0].Sample));
        QVERIFY(!at_once.grid->Column_Visible(4));
    }

    // Dragged widths are saved at once and found by the next grid. The settings are opened outside
    // the inner block, so they outlast the first fixture.
    void Widths_Kept_When_Changed()
    {
        clsTemp_Settings settings;
        {
            Fixture f;
            // Has to come before the resizing: from here a changed width is saved under the prefix
            // and the column's number, so header section 0 goes to ncl1.
            Keep_Column_Widths(*f.grid, Products, "ncl");
            f.table.horizontalHeader()->resizeSection(0, Twips_To_Pixels(2880));
            f.table.horizontalHeader()->resizeSection(2, Twips_To_Pixels(1005));
            QCOMPARE(Reg_Get_Section(Products, "ncl1"), QString::number(Pixels_To_Twips(Twips_To_Pixels(2880))));
            QCOMPARE(Reg_Get_Section(Products, "ncl3"), QString::number(Pixels_To_Twips(Twips_To_Pixels(1005))));
            // Column 2 was not resized, so no setting is written for it.
            QCOMPARE(Reg_Get_Section(Products, "ncl2", "absent"), QStringLiteral("absent"));
        }
        // Reopened, the grid has them.
        Fixture again;
        QCOMPARE(again.grid->Column_Width(1), Pixels_To_Twips(Twips_To_Pixels(2880)));
        QCOMPARE(again.grid->Column_Width(3), Pixels_To_Twips(Twips_To_Pixels(1005)));
    }

    // The order is stored per column as its place on screen, counted from 1, and not as a list of
    // columns.
    void Column_Order_Saved()
    {
        clsTemp_Settings settings;
        {
            Fixture f;
            // The user drags "Цена" to the front.
            f.table.horizontalHeader()->moveSection(2, 0);
            // After the move the screen shows columns 3, 1, 2, so column 1 is at place 2, column 2
            // at 3 and column 3 at 1. A setting's name is the prefix, Col, the column's number and
            // Order.
            Save_Column_Order(*f.grid, Products, "sgrNac");
            QCOMPARE(Reg_Get_Section(Products, "sgrNacCol1Order"), QStringLiteral("2"));
            QCOMPARE(Reg_Get_Section(Products, "sgrNacCol2Order"), QStringLiteral("3"));
            QCOMPARE(Reg_Get_Section(Products, "sgrNacCol3Order"), QStringLiteral("1"));
        }
        // The order is never read back for this grid: reopened, it has its defined order.
        Fixture again;
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(again.grid->Column_Position(column), column);

        // With a single column there is no order to keep, so saving writes no setting.
        Fixture single({{"nam01", "Обработка", clsGrid_Adapter::Align::Left, "pcl1", 150}});
        Save_Column_Order(*single.grid, Products, "sgrMeh");
        QCOMPARE(Reg_Get_Section(Products, "sgrMehCol1Order", "absent"), QStringLiteral("absent"));
    }

    void Column_Order_Applied_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("nothing stored: the defined order") << QString() << QString() << QList<int>{1, 2, 3};
        QTest::newRow("swapped") << "2" << "1" << QList<int>{2, 1, 3};
        // Traced column by column: moving column 1 to place 3 gives 2, 3, 1 on screen, then moving
        // column 2 to place 2 gives 3, 2, 1. Column 3 comes first though nothing is stored for it.
        QTest::newRow("the first to the end") << "3" << "2" << QList<int>{3, 2, 1};
        // The grid has places 1 to 3, so 9 and 0 are both outside and move nothing.
        QTest::newRow("not a position: left alone") << "9" << "0" << QList<int>{1, 2, 3};
        QTest::newRow("garbage: left alone") << "вторая" << "" << QList<int>{1, 2, 3};
    }
    void Column_Order_Applied()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<int>, positions);
        clsTemp_Settings settings;
        const QString suppliers = QStringLiteral("Поставщики");
        if (!first.isNull())
            Reg_Save_Section(suppliers, "Col1Order", first);
        if (!second.isNull())
            Reg_Save_Section(suppliers, "Col2Order", second);
        Fixture f({{"colName", "Название", clsGrid_Adapter::Align::Left, "col1", 200},
                   {"colComm", "Комментарий", clsGrid_Adapter::Align::Left, "col2", 200},
                   {"colID", "ID", clsGrid_Adapter::Align::Right, QString(), 50, false}});
        // The 2 covers Col1Order and Col2Order. The hidden third column has no setting of its own
        // but still takes up a place, so three positions are compared.
        Apply_Column_Order(*f.grid, suppliers, 2);
        for (int column = 1; column <= 3; ++column)
            QCOMPARE(f.grid->Column_Position(column), positions[column - 1]);
    }

    void User_Interface_Look_data()
    {
        QTest::addColumn<QString>("xp");
        QTest::addColumn<QString>("gradient");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("nothing stored: flat") << QString() << QString() << true << false;
        QTest::newRow("not flat") << "False" << "False" << false << false;
        QTest::newRow("gradient") << "True" << "True" << true << true;
        // Digits are read as well as words. Both values are the opposite of the defaults, so
        // falling back would be noticed.
        QTest::newRow("numbers") << "0" << "1" << false << true;
        QTest::newRow("garbage: the defaults") << "да" << "нет" << true << false;
    }
    void User_Interface_Look()
    {
        QFETCH(QString, xp);
        QFETCH(QString, gradient);
        QFETCH(bool, flat);
        QFETCH(bool, highlight);
        clsTemp_Settings settings;
        if (!xp.isNull())
            Reg_Save(10, "OfficeXpStyle", xp);
        if (!gradient.isNull())
            Reg_Save(10, "GradientHighlight", gradient);
        QWidget owner;
        clsPopup_Menu menu(&owner);
        menu.Add_Item("&Добавить");
        Apply_User_Interface_Menu_Look(menu);
        QCOMPARE(menu.Flat(), flat);
        QCOMPARE(menu.Gradient_Highlight(), highlight);
        // The highlight is drawn through the style sheet, so the flag and the gradient in it must
        // agree.
        QCOMPARE(menu.Menu()->styleSheet().contains("qlineargradient"), highlight);
        // Read, never written.
        QCOMPARE(Reg_Get(10, "OfficeXpStyle", "absent"), xp.isNull() ? QStringLiteral("absent") : xp);
    }
};

QTEST_MAIN(tstGrid_Layout)
#include "test_grid_layout.moc"
