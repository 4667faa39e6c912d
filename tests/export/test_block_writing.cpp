// The exports write their cells by blocks: the workbooks they store hold, cell by cell, what the
// same card or menu sheet written one cell and one mark at a time holds; and the rectangles of a
// block write keep clear of every cell a template fills that the export does not write.

#include "export/calc_card.h"
#include "export/menu_sheet.h"
#include "export/office.h"
#include "export/spreadsheet.h"
#include "settings/settings_store.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include "per_cell_writer.h"
#include "stored_book.h"
#include "support/template_base.h"
#include "support/test_support.h"

#include <com/sun/star/frame/XStorable.hpp>

#include <QFileInfo>
#include <QtTest>

#include <set>

Q_DECLARE_METATYPE(std::vector<clsCell_Area>)

namespace {

using Cells = QList<QPair<int, int>>;

// Rows of text: "#" a cell to write, "k" a cell whose contents must be kept, "." a free cell;
// the first row and column are 1.
struct clsGrid
{
    QStringList Rows;
    std::vector<std::pair<int, int>> Written() const
    {
        // Collected row by row and left to right, with the 0-based indexes raised by 1 to sheet
        // numbering.
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < Rows.size(); ++r)
            for (int c = 0; c < Rows[r].size(); ++c)
                if (Rows[r][c] == u'#')
                    cells.push_back({r + 1, c + 1});
        return cells;
    }
    bool Free(int row, int column) const
    {
        // Everything outside the drawing counts as free, also the cells past the end of a short
        // row. The test must come before the lookup, which would otherwise index out of range.
        if (row < 1 || row > Rows.size() || column < 1 || column > Rows[row - 1].size())
            return true;
        // Both "#" and "." are free: a block may run over a cell that is not written as long as
        // nothing there must be kept.
        return Rows[row - 1][column - 1] != u'k';
    }
};

struct clsCard_Case
{
    // Name and cost of each line; the gross mass is 0.1. A negative cost marks a line that had
    // no price, costed at 0.
    QList<std::pair<QString, double>> Lines;
    // In percent; 0 leaves the markup row off the card.
    double Markup = 0;
    QString Number;
    QStringList Settings;                      // "section/key=value"
};

}

// Lets a test table hold the type as a column and QFETCH read it back. The macro has to stand at
// global scope, after the full definition, which is why the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(clsCard_Case)

class tstBlock_Writing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void block_areas_data();
    void block_areas();
    void card_as_written_cell_by_cell_data();
    void card_as_written_cell_by_cell();
    void menu_sheet_as_written_cell_by_cell_data();
    void menu_sheet_as_written_cell_by_cell();

private:
    QStringList Stored(const QString& kind) const { return Stored_Books(m_Out, kind); }
    // Gives the template's cells these contents ("A1=text"; "=..." a formula) and stores it again.
    void Change_Template(const QString& name, const QStringList& cells);

    // These three are built anew by init() for every data row and released by cleanup(), so
    // settings, templates and stored books of one row do not reach the next.
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTemplate_Base> m_Base;
    std::unique_ptr<clsTest_Messages> m_Messages;
    QString m_Out;
};

void tstBlock_Writing::initTestCase()
{
    Use_Russian_Locale();
    // A failure here makes Qt Test skip all the test functions, so missing templates show up once
    // and not as a failure of each row.
    QVERIFY(QFileInfo::exists(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt")));
}

void tstBlock_Writing::init()
{
    m_Settings = std::make_unique<clsTemp_Settings>();
    m_Base = std::make_unique<clsTemplate_Base>();
    QVERIFY(m_Base->Is_Ready());
    m_Out = m_Base->Out();
    // Has to follow the creation of the temporary settings, since it reads from them.
    Read_Menu_Template_Settings();
    Create_Menu_Dishes();
    m_Messages = std::make_unique<clsTest_Messages>();
    QVERIFY(Start_Excel());
}

void tstBlock_Writing::cleanup()
{
    // Released in the reverse order of init(): the application goes first, while the folders and
    // settings it was started with still exist.
    Excel_App.reset();
    m_Messages.reset();
    m_Base.reset();
    m_Settings.reset();
}

// Loads the template into the office, changes cells of its active sheet and stores it under its
// own path. It must run before either writer opens the template; the UNO_QUERY_THROW queries throw
// if an interface is missing.
void tstBlock_Writing::Change_Template(const QString& name, const QStringList& cells)
{
    const QString path = m_Base->Template(name);
    css::beans::PropertyValue hidden;
    hidden.Name = rtl::OUString("Hidden");
    hidden.Value <<= true;
    const css::uno::Reference<css::frame::XModel> model(
        Office_Link().Desktop->loadComponentFromURL(Office_Url(path), rtl::OUString("_blank"), 0,
                                                    css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1)),
        css::uno::UNO_QUERY_THROW);
    const css::uno::Reference<css::table::XCellRange> sheet(
        css::uno::Reference<css::sheet::XSpreadsheetView>(model->getCurrentController(), css::uno::UNO_QUERY_THROW)
            ->getActiveSheet(),
        css::uno::UNO_QUERY_THROW);
    for (const QString& cell : cells) {
        // Only the first equals sign separates address and contents: "C14==1+1" gives C14 and the
        // formula "=1+1", while "C9=сохранить" gives plain text.
        const QString address = cell.section(u'=', 0, 0);
        const QString contents = cell.mid(address.size() + 1);
        const auto target = sheet->getCellRangeByName(To_OUString(address))->getCellByPosition(0, 0);
        // setString keeps contents such as "1,5" as text; setFormula would interpret them.
        if (contents.startsWith(u'='))
            target->setFormula(To_OUString(contents));
        else
            css::uno::Reference<css::text::XText>(target, css::uno::UNO_QUERY_THROW)->setString(To_OUString(contents));
    }
    // Names the Excel 97 template filter, so that the file keeps the format its .xlt name stands
    // for.
    css::beans::PropertyValue filter;
    filter.Name = rtl::OUString("FilterName");
    filter.Value <<= rtl::OUString("MS Excel 97 Vorlage/Template");
    css::uno::Reference<css::frame::XStorable>(model, css::uno::UNO_QUERY_THROW)
        ->storeToURL(Office_Url(path), css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
    // Passing true hands ownership over: whoever objects to the closing must close the document
    // later.
    css::uno::Reference<css::util::XCloseable>(model, css::uno::UNO_QUERY_THROW)->close(true);
}

void tstBlock_Writing::block_areas_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<int>("areas");
    QTest::newRow("one rectangle") << QStringList{"###", "###"} << 1;
    // Four cells to write, yet one area of nine: the free cells between them may be covered.
    QTest::newRow("free cells inside") << QStringList{"#.#", "...", "#.#"} << 1;
    QTest::newRow("a kept cell inside a column") << QStringList{"#", "k", "#"} << 2;
    // B1 is kept, so no rectangle can join any two of A1, C1 and B2; three areas are the least,
    // for instance A1:A2, B2 and C1:C2.
    QTest::newRow("a kept cell among columns") << QStringList{"#k#", "###"} << 3;
    // A menu sheet: group lines in column B, dish lines in B, I and J, template cells elsewhere.
    QTest::newRow("menu sheet") << QStringList{"kkkkkkkkkk", ".#........", ".#......##", ".#......##", ".#........",
                                               ".#......##"}
                                << 2;
    // The same under its heading (the variant over B to I, the template's column headings
    // between): the outputs' column is one area across the empty cells of its group lines.
    QTest::newRow("menu sheet under its heading")
        << QStringList{".########.", "kkkkkkkkkk", ".#........", ".#......##", ".#......##", ".#........", ".#......##"}
        << 3;
    // A card: lines in A, B, I, J and L; formulas the template keeps in I and L below them.
    QTest::newRow("card") << QStringList{"##......##.#", "##......##.#", "#.......k..#", "#.......k..#",
                                         "#.......#..k", ".#......k..k", ".#......k..k"}
                          << 5;
    // A chessboard: none of the five cells shares an edge with another, so each is an area of its
    // own.
    QTest::newRow("nothing free") << QStringList{"#k#", "k#k", "#k#"} << 5;
    // No cells must give no areas, not one empty area.
    QTest::newRow("nothing to write") << QStringList{"kk", ".."} << 0;
}

void tstBlock_Writing::block_areas()
{
    QFETCH(QStringList, grid);
    QFETCH(int, areas);
    const clsGrid g{grid};
    const std::vector<std::pair<int, int>> written = g.Written();
    // Block_Areas asks about kept cells through this function, so the grid stands in for the
    // template.
    const std::vector<clsCell_Area> result =
        Block_Areas(written, [&](int row, int column) { return g.Free(row, column); });
    QCOMPARE(int(result.size()), areas);
    // Every cell to write is in exactly one area; no area holds a cell to keep.
    std::multiset<std::pair<int, int>> covered;
    for (const clsCell_Area& a : result) {
        // A reversed area would skip the loops below and pass unnoticed.
        QVERIFY(a.First_Row <= a.Last_Row && a.First_Column <= a.Last_Column);
        for (int r = a.First_Row; r <= a.Last_Row; ++r)
            for (int c = a.First_Column; c <= a.Last_Column; ++c) {
                QVERIFY2(g.Free(r, c), qPrintable(QStringLiteral("kept cell %1,%2 written over").arg(r).arg(c)));
                // A multiset counts repeats, so a cell covered by two areas shows up as 2 in the
                // checks below; a plain set would hide the overlap.
                covered.insert({r, c});
            }
    }
    for (const auto& cell : written)
        QCOMPARE(int(covered.count(cell)), 1);
    // The loop above proves that no written cell is missed; this one extends the check to free
    // cells, where areas must not overlap either.
    for (const auto& cell : covered)
        QCOMPARE(int(covered.count(cell)), 1);
}

void tstBlock_Writing::card_as_written_cell_by_cell_data()
{
    QTest::addColumn<clsCard_Case>("card");
    QTest::addColumn<QStringList>("template_cells");
    // The last name begins with an equals sign, so both writers have to store it as text and not
    // as a formula.
    const QList<std::pair<QString, double>> three = {
        {QStringLiteral("Говядина"), 6.0}, {QStringLiteral("Лук репчатый"), 1.5}, {QStringLiteral("=Соль"), 0.02}};
    QTest::newRow("markup, three lines") << clsCard_Case{three, 10, QStringLiteral("12"), {}} << QStringList();
    QTest::newRow("no markup, no number") << clsCard_Case{three, 0, QString(), {}} << QStringList();
    // A table of one row, where no inner horizontal border is drawn.
    QTest::newRow("one line") << clsCard_Case{{{QStringLiteral("Молоко"), 0.9}}, 12.5, QStringLiteral("7"), {}}
                              << QStringList();
    // All three date addresses are C5, which takes the single-cell form of the date. The number
    // and one signature begin with an equals sign.
    QTest::newRow("names, date in one cell, other texts")
        << clsCard_Case{three, 5, QStringLiteral("=3"),
                        {QStringLiteral("9/Name_Org=ООО «Столовая»"), QStringLiteral("9/Name_Pop=Столовая №1"),
                         QStringLiteral("15/sDay=C5"), QStringLiteral("15/sMonth=C5"), QStringLiteral("15/sYear=C5"),
                         QStringLiteral("15/sale1bl=Цена порции"), QStringLiteral("15/ZavTit==Заведующий")}}
        << QStringList();
    // Lines costed at 0 and marked as having no price, which also puts the price note on the card.
    QTest::newRow("lines without a price")
        << clsCard_Case{{{QStringLiteral("Говядина"), 6.0}, {QStringLiteral("Шафран"), -1}, {QStringLiteral("Мята"), -1}},
                        10, QStringLiteral("4"), {}}
        << QStringList();
    // With the default layout the three lines fill rows 8 to 10 in columns A, B, I, J and L. C9
    // and K8 lie between those columns, G5 between the date's cells, and C14 on the output's row,
    // so a block reaching across them would wipe them out.
    QTest::newRow("template cells among the written ones")
        << clsCard_Case{three, 10, QStringLiteral("12"), {}}
        << QStringList{QStringLiteral("C9=сохранить"), QStringLiteral("K8=1,5"), QStringLiteral("G5=и это"),
                       QStringLiteral("C14==1+1")};
}

void tstBlock_Writing::card_as_written_cell_by_cell()
{
    QFETCH(clsCard_Case, card);
    QFETCH(QStringList, template_cells);
    // Splits at the first slash and the first equals sign: "15/ZavTit==Заведующий" saves
    // "=Заведующий" under ZavTit in section 15.
    for (const QString& setting : card.Settings)
        Reg_Save(setting.section(u'/', 0, 0).toInt(), setting.section(u'/', 1).section(u'=', 0, 0),
                 setting.section(u'=', 1));
    if (!template_cells.isEmpty())
        Change_Template(QStringLiteral("calc.xlt"), template_cells);
    // Both writers read the dish from this slot, so they work from the same data.
    Menu_Dishes.Set(1, std::make_shared<colBludo>());
    for (const auto& [name, cost] : card.Lines) {
        auto p = Menu_Dishes(1)->Add()->clsProds();
        p->FullName = name;
        p->Brutto = 0.1;
        p->En = cost < 0 ? 0 : cost;
        p->No_Price = cost < 0;
        // The dish's name and output are repeated on every line. The quotes in the name must come
        // through unchanged, as the check of F4 at the end requires.
        p->NameND = QStringLiteral("Котлета \"Домашняя\"");
        p->out = QStringLiteral("200/10");
    }
    // Day and month both have one digit, so the leading zeros are tested too.
    const QDate date(2024, 3, 5);
    // The order of these two calls matters: the first stored book is taken below for the reference
    // and the second for the export's.
    Per_Cell::Card(1, date, card.Markup, card.Number);
    Preview_Calc(1, date, card.Markup, card.Number);
    // Looked at before the books, so that a message from the export appears in the failure itself
    // and not just as a missing book.
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList books = Stored(QStringLiteral("calc"));
    QCOMPARE(books.size(), 2);
    const clsStored_Book per_cell(books[0]), by_blocks(books[1]);
    QVERIFY(per_cell.Is_Open() && by_blocks.Is_Open());
    // Two sheets left empty would agree as well, hence the check of a known cell after it.
    QCOMPARE(Sheet_Differences(per_cell, by_blocks), QStringList());
    // The comparison sees the card.
    QCOMPARE(by_blocks.Cell(QStringLiteral("F4")).Text, QStringLiteral("Котлета \"Домашняя\""));
}

void tstBlock_Writing::menu_sheet_as_written_cell_by_cell_data()
{
    QTest::addColumn<bool>("mark_groups");
    QTest::addColumn<int>("dishes");
    QTest::addColumn<QStringList>("template_cells");
    // Every this many dishes one has a line without a price; 0 for none.
    QTest::addColumn<int>("unpriced_every");
    QTest::newRow("groups in bold") << true << 12 << QStringList() << 0;
    QTest::newRow("groups not in bold") << false << 5 << QStringList() << 0;
    QTest::newRow("one dish") << true << 1 << QStringList() << 0;
    // With 3, the dishes 3, 6, 9 and 12 get the extra line.
    QTest::newRow("dishes without a price") << true << 12 << QStringList() << 3;
    QTest::newRow("template cells among the written ones")
        << true << 12 << QStringList{QStringLiteral("C12=оставить"), QStringLiteral("D15==2*3"), QStringLiteral("K11=12")}
        << 2;
}

void tstBlock_Writing::menu_sheet_as_written_cell_by_cell()
{
    QFETCH(bool, mark_groups);
    QFETCH(int, dishes);
    QFETCH(QStringList, template_cells);
    QFETCH(int, unpriced_every);
    Reg_Save(16, QStringLiteral("ВыделятьЖГруппы"), mark_groups ? QStringLiteral("True") : QStringLiteral("False"));
    // init() has already read the settings, so they are read again for the changed group mark to
    // take effect.
    Read_Menu_Template_Settings();
    if (!template_cells.isEmpty())
        Change_Template(QStringLiteral("menucalc.xlt"), template_cells);
    const QStringList groups = {QStringLiteral("Супы"), QStringLiteral("=Вторые"), QStringLiteral("Напитки")};
    Menu_Variants = {{QStringLiteral("Основное меню"), QStringLiteral("1")}};
    // Cleared before resizing, so no dishes of an earlier row remain in the slots.
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(1);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(dishes);
    // The same menu is built twice: as this list for the cell-by-cell writer, and in the workspace
    // collections for Preview_Menu(), which takes no arguments. A value changed in one must be
    // changed in the other, or the sheets differ.
    std::vector<clsMenu_Dish> reference;
    for (int slot = 1; slot <= dishes; ++slot) {
        clsMenu_Dish dish;
        dish.Name = slot == 2 ? QStringLiteral("=Салат") : QStringLiteral("Блюдо %1").arg(slot);
        dish.Out = slot % 2 ? QStringLiteral("200/10") : QStringLiteral("150");
        // 7 leaves 1 when divided by 3, so dishes 1, 2 and 3 get "=Вторые", "Напитки" and "Супы"
        // in turn. Neighbouring dishes never share a group, so the sheet has to gather them, and
        // the first group starts with an equals sign.
        dish.Group = groups[(slot * 7) % 3];
        dish.SV = slot % 4 * 5;
        dish.Cost = 0.37 * slot;
        auto line = Menu_Dishes(slot)->Add()->clsProds();
        line->En = dish.Cost;
        line->ID = dish.Group;
        // The test for more than 0 comes first because a remainder by 0 is undefined.
        if (unpriced_every > 0 && slot % unpriced_every == 0) {
            auto unpriced = Menu_Dishes(slot)->Add()->clsProds();
            unpriced->FullName = QStringLiteral("Шафран");
            unpriced->No_Price = true;
            // Mirrors the unpriced workspace line in the reference, from which the notes are made.
            dish.No_Price << unpriced->FullName;
        }
        reference.push_back(dish);
        auto header = Variant_Dishes(1)->colBludo()->Add()->clsProds();
        header->FullName = dish.Name;
        header->out = dish.Out;
        header->SV = dish.SV;
        // The header's ID is the slot number as text, whereas the ID of the dish's own line above
        // is its group.
        header->ID = QString::number(slot);
    }
    Per_Cell::Menu_Sheet(reference, Menu_Variants.front().Name);
    Preview_Menu();
    QCOMPARE(m_Messages->Texts(), QStringList());
    const QStringList books = Stored(QStringLiteral("menu"));
    QCOMPARE(books.size(), 2);
    const clsStored_Book per_cell(books[0]), by_blocks(books[1]);
    QVERIFY(per_cell.Is_Open() && by_blocks.Is_Open());
    QCOMPARE(Sheet_Differences(per_cell, by_blocks, 40, 12), QStringList());
    // The comparison sees the sheet: its first line is the first dish's group, the variant heads
    // it, and the notes follow the table after an empty row.
    QCOMPARE(by_blocks.Cell(QStringLiteral("B10")).Text, reference.front().Group);
    QCOMPARE(by_blocks.Cell(QStringLiteral("B6")).Text, QStringLiteral("Основное меню"));
    // The extra 1 is the empty row: four lines from row 10 put the first note in row 15.
    const int first_note = Menu_First_Row + int(Menu_Sheet_Lines(reference).size()) + 1;
    // Checks both ways: the note must be there when some dish lacks a price and absent when none
    // does.
    QCOMPARE(by_blocks.Cell(QStringLiteral("B%1").arg(first_note)).Text.startsWith(QStringLiteral("Нет цены: ")),
             unpriced_every > 0);
}

// A QCoreApplication is enough, as no widgets are used. The moc file is included after it because
// the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(tstBlock_Writing)
#include "test_block_writing.moc"
