/*
 * Imports dishes from a spreadsheet file into one recipe base in two steps. Open_File reads the
 * book and Set_Sheet guesses its columns; Next turns the sheet into m_Plan, where the user settles
 * products not found in the base and marks the dishes to replace; Import stores the new products
 * first and the dishes after them. The grids are views of m_Plan: a choice changes the plan, and
 * the touched parts are then drawn again from it. m_Filling is raised while code fills the dish
 * grid or sets the check box, to tell this from the user's clicks.
 */
#include "recipe_editor/frm_import.h"

#include "controls/guard.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "product_base/import_products.h"
#include "widgets/import_parts.h"
#include "recipes/dish_check.h"
#include "recipes/import_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

constexpr const char* Module = "frmImport";
const QString Title = Recipes_Title;


void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

// Skipped is tested first, since the match of a line that is left out no longer matters. For a
// line without a match, Missing is an index into the plan's list of products not found, and a
// negative value means the line is not on that list.
QString Match_Text(const Import_Line& line)
{
    if (line.Skipped)
        return QStringLiteral("строка исключена");
    switch (line.Match) {
    case Product_Match::By_Code: return QStringLiteral("по коду");
    case Product_Match::By_Name: return QStringLiteral("по наименованию");
    case Product_Match::Remembered: return QStringLiteral("по прошлому выбору");
    case Product_Match::Chosen: return QStringLiteral("выбран");
    case Product_Match::None: break;
    }
    return line.Missing >= 0 ? QStringLiteral("нет в базе") : QStringLiteral("не найден");
}

QString Rows_Text(const QList<int>& rows)
{
    QStringList texts;
    for (const int row : rows)
        texts << QString::number(row);
    return texts.join(QStringLiteral(", "));
}

}

frmImport::frmImport(const Recipe_Base& base, QWidget* parent) : QDialog(parent), m_Base(base)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт рецептур в базу «%1»").arg(base.Name));
    Build_Controls();
    resize(960, 680);
}

int frmImport::Step() const { return m_Steps->currentIndex(); }

// The result points into m_Book, so it must be fetched again after the book is read anew. While no
// sheet fits the index, as before a file is opened, the static empty table gives callers a valid
// reference.
const Sheet_Table& frmImport::Table() const
{
    static const Sheet_Table none;
    return m_Sheet >= 0 && m_Sheet < m_Book.size() ? m_Book[m_Sheet] : none;
}

// The tests run in the same order as the counts in Show_Summary; change both together, or the
// column and the totals disagree. A problem outweighs open lines, and these outweigh the question
// of replacing.
QString frmImport::Action_Text(const Import_Dish& dish)
{
    if (!dish.Problem.isEmpty())
        return QStringLiteral("не будет добавлено");
    if (dish.Open_Lines > 0)
        return QStringLiteral("ждёт выбора продукта");
    if (dish.Existing.isEmpty())
        return QStringLiteral("будет добавлено");
    return dish.Replace ? QStringLiteral("заменит блюдо базы") : QStringLiteral("останется как в базе");
}

// A problem stands alone, because the dish will not be added and the other remarks would not
// matter. Otherwise the remarks are joined, each present only when it has rows or a name to give.
QString frmImport::Note_Text(const Import_Dish& dish, const Import_Plan& plan)
{
    if (!dish.Problem.isEmpty())
        return dish.Problem;
    QStringList notes;
    if (dish.Open_Lines > 0) {
        QStringList names;
        // A product used in several lines is named once, and one already settled is left out: with
        // flour open in two lines and salt settled, the list names just the flour.
        for (const Import_Line& line : dish.Lines)
            if (line.Missing >= 0 && plan.Missing[line.Missing].Choice == Missing_Choice::Open
                && !names.contains(plan.Missing[line.Missing].Caption()))
                names << plan.Missing[line.Missing].Caption();
        notes << QStringLiteral("Нет в базе продуктов: ") + names.join(QStringLiteral(", "))
                     + QStringLiteral(" — выберите в списке выше, что с ними делать.");
    }
    QList<int> skipped;
    for (const Import_Line& line : dish.Lines)
        if (line.Skipped)
            skipped << line.Row;
    if (!skipped.isEmpty())
        notes << QStringLiteral("Добавится без строк: ") + Rows_Text(skipped) + u'.';
    if (!dish.Net_Above_Gross.isEmpty())
        notes << QStringLiteral("Нетто больше брутто в строках: ") + Rows_Text(dish.Net_Above_Gross) + u'.';
    if (!dish.Unit_Doubts.isEmpty())
        notes << QStringLiteral("Единица файла не совпадает с единицей цены продукта в строках: ")
                     + Rows_Text(dish.Unit_Doubts) + QStringLiteral(" — массы будут взяты как в файле.");
    if (!dish.Existing.isEmpty())
        notes << QStringLiteral("В базе уже есть блюдо «") + dish.Existing + QStringLiteral("».");
    return notes.join(u' ');
}

QString frmImport::Choice_Text(const Missing_Product& missing)
{
    switch (missing.Choice) {
    case Missing_Choice::Open: return QStringLiteral("не выбрано");
    case Missing_Choice::Product:
        return QStringLiteral("продукт «") + (missing.Product.Full_Name.isEmpty() ? missing.Product.Short_Name
                                                                                  : missing.Product.Full_Name)
               + QStringLiteral("», код ") + QString::number(missing.Product.Code);
    case Missing_Choice::Create: return QStringLiteral("будет создан новый продукт");
    case Missing_Choice::Skip: return QStringLiteral("без этой строки");
    }
    return {};
}

// A file that gives no book leaves the former book, path and sheet as they were, as the members
// change only after the read.
bool frmImport::Open_File(const QString& path)
{
    bool read = false;
    Guarded(Module, "Open_File", [&] {
        std::optional<QList<Sheet_Table>> book = Read_Import_Book(path, Title);
        if (!book)
            return;
        m_Path = path;
        m_Book = std::move(*book);
        // Cleared for each file opened, so that every file gets its own attempt at the second way
        // of reading.
        m_Read_By_Office = false;
        const int sheet = Guess_Sheet(m_Book);
        m_Sheet_Part->Set_Book(path, m_Book, sheet);
        // Has to precede Layout below, which takes the columns and the first row from what
        // Set_Sheet has shown in m_Sheet_Part.
        Set_Sheet(sheet);
        // The preview shows the masses formulas give, not cells left empty by the reader.
        if (Read_Again_By_Office(m_Path, Table(), Layout()))
            Read_By_Office();
        read = true;
    });
    return read;
}

// A change of sheet goes through Back, because a plan made from another sheet no longer fits. An
// index outside the book is ignored.
void frmImport::Set_Sheet(int index)
{
    if (index < 0 || index >= m_Book.size())
        return;
    m_Sheet = index;
    const Sheet_Table& table = Table();
    QString sheet_text = Sheet_Summary(m_Book, index);
    const Import_Layout layout = Guess_Layout(table);
    if (!layout.Mass_Unit.isEmpty())
        sheet_text += QStringLiteral(" Массы в файле: ") + layout.Mass_Unit + u'.';
    if (m_cboSheet->currentIndex() != index) {
        // Keeps the combo box silent, so that bringing it in line with the index does not announce
        // another change of sheet.
        const QSignalBlocker quiet(m_cboSheet);
        m_cboSheet->setCurrentIndex(index);
    }
    m_Sheet_Part->Show_Sheet(table, sheet_text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
    Back();
    m_cmdNext->setEnabled(true);
}

Import_Layout frmImport::Layout() const
{
    Import_Layout layout;
    for (int f = 0; f < Import_Field_Count; ++f)
        layout.Column[std::size_t(f)] = m_Sheet_Part->Column(f);
    layout.First_Row = m_Sheet_Part->First_Row();
    // The unit of the mass headings comes with the header row the columns were guessed from.
    const Import_Layout guessed = Guess_Layout(Table());
    // The guessed unit holds only while the gross column and the first row are still the guessed
    // ones. If gross was guessed in column 4 with first row 3, and the user sets the first row to
    // 5, Mass_Unit stays empty.
    if (layout[Import_Field::Gross] == guessed[Import_Field::Gross] && layout.First_Row == guessed.First_Row)
        layout.Mass_Unit = guessed.Mass_Unit;
    return layout;
}

void frmImport::Set_Column(Import_Field field, int column) { m_Sheet_Part->Set_Column(int(field), column); }

bool frmImport::Next()
{
    bool planned = false;
    Guarded(Module, "cmdNext_Click", [&] {
        const Import_Layout layout = Layout();
        if (const auto error = Layout_Error(layout, Table())) {
            QString text = *error;
            // Cards on another sheet are the likeliest reason of a missing column.
            if (m_Book.size() > 1 && !Header_Layout(Table()))
                text += QStringLiteral("\nВ книге листов: %1 — проверьте, что выбран лист с рецептурами.")
                            .arg(m_Book.size());
            Refuse(text);
            return;
        }
        // The flag allows this once per opened file. layout can still be used afterwards, since
        // Read_By_Office shows the new table with the same columns and first row.
        if (!m_Read_By_Office && Read_Again_By_Office(m_Path, Table(), layout))
            Read_By_Office();
        {
            // The inner braces end the busy pointer with the planning. m_Memory is a member
            // because Settle later takes product units from it.
            clsBusy_Pointer busy;
            m_Memory = Load_Import_Memory();
            m_Plan = Plan_Import(Table(), layout, Load_Products(), Dish_Names(m_Base.Table), m_Memory);
        }
        m_Filling = true;
        m_chkReplaceAll->setChecked(false);
        m_Filling = false;
        // The page is switched before Show_Plan, because Show_Summary enables the import button
        // only when Step() is 1.
        m_Steps->setCurrentIndex(1);
        m_cmdBack->setEnabled(true);
        m_cmdNext->setEnabled(false);
        Show_Plan();
        planned = true;
    });
    return planned;
}

// The flag goes up before the attempt, so a failed reading is not repeated for the same file.
// Columns, first row and sheet text are taken beforehand, so that the user's own settings are put
// back over the new cells. Table() is called after the read, because m_Book may have new contents
// by then.
void frmImport::Read_By_Office()
{
    m_Read_By_Office = true;
    const Import_Layout layout = Layout();
    const QString sheet_text = m_Sheet_Part->lblSheet()->text();
    if (Read_Book_By_Office(m_Path, m_Book, Title))
        m_Sheet_Part->Show_Sheet(Table(), sheet_text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
}

// m_Plan is kept, but the import button stays disabled until Next has built a plan again.
void frmImport::Back()
{
    m_Steps->setCurrentIndex(0);
    m_cmdBack->setEnabled(false);
    m_cmdNext->setEnabled(Table().Row_Count() > 0 || !m_Path.isEmpty());
    m_cmdImport->setEnabled(false);
    m_lblImportReason->clear();
}

// Draws the whole second step from m_Plan. Repainting is off while the cells are filled. The
// grid's item delegate has to be a clsSize_Cache_Delegate, as it is cast without a check.
void frmImport::Show_Plan()
{
    m_Filling = true;
    m_grdDishes->setUpdatesEnabled(false);
    // The sizes of the last file's cells are of no more use.
    static_cast<clsSize_Cache_Delegate*>(m_grdDishes->itemDelegate())->Clear();
    m_grdDishes->clearContents();
    m_grdDishes->setRowCount(int(m_Plan.Dishes.size()));
    for (int i = 0; i < m_Plan.Dishes.size(); ++i) {
        const Import_Dish& dish = m_Plan.Dishes[i];
        m_grdDishes->setItem(i, Dish_Row, Import_Item(QString::number(dish.First_Row), true));
        m_grdDishes->setItem(i, Dish_Name, Import_Item(dish.Recipe.Name));
        m_grdDishes->setItem(i, Dish_Out, Import_Item(dish.Recipe.Out));
        Show_Dish(i);
    }
    // The remark takes what the other columns leave (its own width would be thrown away), and
    // its rows grow to show it whole.
    for (int c = 0; c < Dish_Columns; ++c)
        if (c != Dish_Note)
            m_grdDishes->resizeColumnToContents(c);
    m_grdDishes->horizontalHeader()->setSectionResizeMode(Dish_Note, QHeaderView::Stretch);
    // Row heights depend on the width the remark gets, so they are computed after the columns have
    // their sizes.
    m_grdDishes->resizeRowsToContents();
    m_grdDishes->setUpdatesEnabled(true);
    m_Filling = false;
    Show_Missing();
    Show_Summary();
    if (!m_Plan.Dishes.isEmpty())
        m_grdDishes->setCurrentCell(0, Dish_Name);
    // Shown whether or not the current cell changed: it may stand where the last file's did.
    Show_Dish_Lines(m_Plan.Dishes.isEmpty() ? -1 : 0);
}

void frmImport::Show_Dish(int i)
{
    // The flag is put back to its former value, not to false: Show_Plan calls this in a loop with
    // the flag raised and needs it to stay so, while Set_Replace and Settle call it on its own.
    const bool filling = m_Filling;
    m_Filling = true;
    const Import_Dish& dish = m_Plan.Dishes[i];
    QMap<Product_Match, int> found;
    int missing = 0, created = 0, skipped = 0;
    // Each line falls into one count, so the parts add up to the number of lines: 8 by code, 1
    // chosen, 2 new and 1 not found read "12: по коду 8, выбрано 1, новых 2, не найдено 1". Create
    // is tested before None, so that a line whose product will be created is not counted as not
    // found.
    for (const Import_Line& line : dish.Lines) {
        if (line.Skipped)
            ++skipped;
        else if (line.Missing >= 0 && m_Plan.Missing[line.Missing].Choice == Missing_Choice::Create)
            ++created;
        else if (line.Match == Product_Match::None)
            ++missing;
        else
            ++found[line.Match];
    }
    QStringList parts;
    if (found.value(Product_Match::By_Code) > 0)
        parts << QStringLiteral("по коду %1").arg(found.value(Product_Match::By_Code));
    if (found.value(Product_Match::By_Name) > 0)
        parts << QStringLiteral("по наименованию %1").arg(found.value(Product_Match::By_Name));
    const int chosen = found.value(Product_Match::Remembered) + found.value(Product_Match::Chosen);
    if (chosen > 0)
        parts << QStringLiteral("выбрано %1").arg(chosen);
    if (created > 0)
        parts << QStringLiteral("новых %1").arg(created);
    if (missing > 0)
        parts << QStringLiteral("не найдено %1").arg(missing);
    if (skipped > 0)
        parts << QStringLiteral("исключено %1").arg(skipped);
    QString products = QString::number(dish.Recipe.Lines.size());
    if (!parts.isEmpty())
        products += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    // setItem deletes the item that stood in the cell, so a pointer to an item of these columns
    // must not be used after this method has run for its row.
    m_grdDishes->setItem(i, Dish_Products, Import_Item(products));
    QTableWidgetItem* replace = Import_Item(QString());
    // The same condition as in Set_Replace: the check box appears just where marking it can have
    // an effect.
    if (!dish.Existing.isEmpty() && dish.Problem.isEmpty()) {
        replace->setFlags(replace->flags() | Qt::ItemIsUserCheckable);
        replace->setCheckState(dish.Replace ? Qt::Checked : Qt::Unchecked);
        replace->setToolTip(QStringLiteral("В базе уже есть блюдо «%1»").arg(dish.Existing));
    }
    m_grdDishes->setItem(i, Dish_Replace, replace);
    const QString note = Note_Text(dish, m_Plan);
    QTableWidgetItem* note_item = Import_Item(note);
    note_item->setToolTip(note);
    m_grdDishes->setItem(i, Dish_Note, note_item);
    m_grdDishes->setItem(i, Dish_Action, Import_Item(Action_Text(dish)));
    m_Filling = filling;
}

void frmImport::Show_Missing()
{
    m_fraMissing->setVisible(!m_Plan.Missing.isEmpty());
    // The current row is kept across refills and clamped at both ends: -1 becomes 0, and row 4 in
    // a list now 3 long becomes 2.
    const int current = std::max(0, m_grdMissing->currentRow());
    m_grdMissing->setRowCount(int(m_Plan.Missing.size()));
    for (int i = 0; i < m_Plan.Missing.size(); ++i) {
        const Missing_Product& missing = m_Plan.Missing[i];
        m_grdMissing->setItem(i, Missing_Name, Import_Item(missing.Caption()));
        m_grdMissing->setItem(i, Missing_Unit, Import_Item(missing.Unit));
        // Each dish once, with the rows of that product in it.
        QStringList dishes;
        // k advances in the inner loop, which runs at least once for each pass. The pairs hold a
        // dish index and a line index, and those of one dish must be adjacent: (0,2), (0,5), (3,1)
        // gives the first dish with two rows and the fourth with one. Were they mixed, a dish
        // would be listed twice.
        for (int k = 0; k < missing.Lines.size();) {
            const int dish = missing.Lines[k].first;
            QList<int> rows;
            for (; k < missing.Lines.size() && missing.Lines[k].first == dish; ++k)
                rows << m_Plan.Dishes[dish].Lines[missing.Lines[k].second].Row;
            dishes << u'«' + m_Plan.Dishes[dish].Recipe.Name
                          + (rows.size() == 1 ? QStringLiteral("» (строка ") : QStringLiteral("» (строки ")) + Rows_Text(rows)
                          + u')';
        }
        QTableWidgetItem* lines = Import_Item(dishes.join(QStringLiteral(", ")));
        lines->setToolTip(lines->text());
        m_grdMissing->setItem(i, Missing_Lines, lines);
        m_grdMissing->setItem(i, Missing_Choice_Column, Import_Item(Choice_Text(missing)));
    }
    m_grdMissing->resizeColumnsToContents();
    if (!m_Plan.Missing.isEmpty())
        m_grdMissing->setCurrentCell(std::min(current, int(m_Plan.Missing.size()) - 1), Missing_Name);
}

void frmImport::Show_Summary()
{
    int added = 0, replaced = 0, left = 0, refused = 0, waiting = 0;
    // Each dish lands in one count, so the five add up to the number of dishes: 10 may split into
    // 6 added, 1 replaced, 1 left, 1 waiting and 1 refused.
    for (const Import_Dish& dish : m_Plan.Dishes) {
        if (!dish.Problem.isEmpty())
            ++refused;
        else if (dish.Open_Lines > 0)
            ++waiting;
        else if (dish.Existing.isEmpty())
            ++added;
        else if (dish.Replace)
            ++replaced;
        else
            ++left;
    }
    QString text = QStringLiteral("Блюд в файле: %1. Будет добавлено: %2, заменено: %3, оставлено как в базе: %4, "
                                  "ждут выбора продукта: %5, не будет добавлено из-за ошибок: %6.")
                       .arg(QString::number(m_Plan.Dishes.size()), QString::number(added), QString::number(replaced),
                            QString::number(left), QString::number(waiting), QString::number(refused));
    int open = 0;
    for (const Missing_Product& missing : m_Plan.Missing)
        open += missing.Choice == Missing_Choice::Open ? 1 : 0;
    text += QStringLiteral("\nПродукты найдены по коду: %1, по наименованию: %2, по прошлому выбору: %3, "
                           "нет в базе: %4 (не выбрано: %5).")
                .arg(QString::number(m_Plan.Count(Product_Match::By_Code)),
                     QString::number(m_Plan.Count(Product_Match::By_Name)),
                     QString::number(m_Plan.Count(Product_Match::Remembered)), QString::number(m_Plan.Missing.size()),
                     QString::number(open));
    if (!m_Plan.Stray_Rows.isEmpty())
        text += u'\n' + QStringLiteral("Не прочитаны строки без блюда: ") + m_Plan.Stray_Rows.join(u' ');
    m_lblSummary->setText(text);

    // Dishes still waiting for a product do not hold up the others: one dish to add or replace is
    // enough.
    const bool can_import = added + replaced > 0;
    m_cmdImport->setEnabled(Step() == 1 && can_import);
    QString reason;
    // Ordered so that an obstacle the user can remove here, an open product or an unmarked dish,
    // is named ahead of errors in the file.
    if (Step() == 1 && !can_import) {
        if (m_Plan.Dishes.isEmpty())
            reason = QStringLiteral("Импортировать нечего: в файле нет блюд начиная со строки %1.")
                         .arg(m_Plan.Layout.First_Row);
        else if (waiting > 0)
            reason = QStringLiteral("Импортировать пока нечего: выберите, что делать с продуктами, которых нет в базе.");
        else if (left > 0)
            reason = QStringLiteral("Импортировать нечего: блюда файла уже есть в базе — отметьте те, что нужно заменить.");
        else
            reason = QStringLiteral("Импортировать нечего: ни одно блюдо нельзя добавить, причины — в столбце «Замечание».");
    }
    m_lblImportReason->setText(reason);
}

void frmImport::Show_Dish_Lines(int dish)
{
    // Emptied first, so that an index of -1 or past the end leaves an empty grid and not the lines
    // of the last dish.
    m_grdLines->setRowCount(0);
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    const Import_Dish& d = m_Plan.Dishes[dish];
    m_grdLines->setRowCount(int(d.Recipe.Lines.size()));
    for (int i = 0; i < d.Recipe.Lines.size(); ++i) {
        const Dish_Line& line = d.Recipe.Lines[i];
        // d.Lines runs parallel to d.Recipe.Lines: entry i of one tells how line i of the other
        // was read and matched, so both need the same length.
        const Import_Line& info = d.Lines[i];
        m_grdLines->setItem(i, Line_Row, Import_Item(QString::number(info.Row), true));
        m_grdLines->setItem(i, Line_Code, Import_Item(line.Code, true));
        m_grdLines->setItem(i, Line_Name, Import_Item(line.Full_Name.isEmpty() ? line.Short_Name : line.Full_Name));
        m_grdLines->setItem(i, Line_Gross, Import_Item(line.Gross, true));
        m_grdLines->setItem(i, Line_Net, Import_Item(line.Net, true));
        QTableWidgetItem* unit = Import_Item(info.Unit.isEmpty() ? QStringLiteral("—") : info.Unit);
        // The unit shown is that of the product's price; on a doubt the file's own is added, as in
        // "кг (в файле г)". The masses themselves are shown unconverted.
        if (info.Unit_Doubt) {
            unit->setText(unit->text() + QStringLiteral(" (в файле ") + info.File_Unit + QStringLiteral(")"));
            unit->setForeground(QColor(0xb0, 0, 0));
            unit->setToolTip(QStringLiteral("В файле масса в «%1», а цена продукта в базе — за «%2»: проверьте строку.")
                                 .arg(info.File_Unit, info.Unit));
        } else if (info.Unit.isEmpty()) {
            unit->setToolTip(QStringLiteral("У продукта нет цены: единица его масс не известна"));
        }
        m_grdLines->setItem(i, Line_Unit, unit);
        m_grdLines->setItem(i, Line_Match, Import_Item(Match_Text(info)));
    }
    m_grdLines->resizeColumnsToContents();
}

// A call that does not apply is ignored: the dish must already be in the base and have no problem.
// Set_Replace_All relies on this to pass over the other rows.
void frmImport::Set_Replace(int dish, bool replace)
{
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    Import_Dish& d = m_Plan.Dishes[dish];
    if (d.Existing.isEmpty() || !d.Problem.isEmpty())
        return;
    d.Replace = replace;
    Show_Dish(dish);
    Show_Summary();
}

void frmImport::Set_Replace_All(bool replace)
{
    for (int i = 0; i < m_Plan.Dishes.size(); ++i)
        Set_Replace(i, replace);
    m_Filling = true;
    m_chkReplaceAll->setChecked(replace);
    m_Filling = false;
}

// One product can stand in lines of several dishes, so a choice redraws each of them once. The
// plan is changed first, as everything after it is drawn from the plan. A remembered unit is
// passed only for a chosen product; the other choices pass an empty one.
void frmImport::Settle(int missing, Missing_Choice choice, const Product_Row& product)
{
    if (missing < 0 || missing >= m_Plan.Missing.size())
        return;
    Settle_Missing(m_Plan, missing, choice, product,
                   choice == Missing_Choice::Product ? m_Memory.Units.value(product.Code) : QString());
    QList<int> dishes;
    for (const auto& [dish, line] : m_Plan.Missing[missing].Lines)
        if (!dishes.contains(dish))
            dishes << dish;
    for (const int dish : dishes)
        Show_Dish(dish);
    // The remarks change length with the choice, so the row heights are computed again.
    m_grdDishes->resizeRowsToContents();
    Show_Missing();
    Show_Summary();
    Show_Dish_Lines(m_grdDishes->currentRow());
}

void frmImport::Pick(int missing)
{
    Guarded(Module, "cmdPickProduct_Click", [&] {
        if (missing >= 0 && missing < m_Plan.Missing.size())
            m_Missing->Pick(missing, Missing_Choice_Column);
    });
}

// Returns true only once the dishes are stored. An answer other than Yes leaves the window open
// with the plan as it is, so the user can go on settling it.
bool frmImport::Import()
{
    bool stored = false;
    Guarded(Module, "cmdImport_Click", [&] {
        int adding = 0, above = 0, doubts = 0, skipped = 0;
        for (const Import_Dish& dish : m_Plan.Dishes) {
            if (!dish.Will_Add())
                continue;
            ++adding;
            above += int(dish.Net_Above_Gross.size());
            doubts += int(dish.Unit_Doubts.size());
            skipped += dish.Skipped_Lines();
        }
        if (adding == 0) {
            Refuse(QStringLiteral("В плане импорта нет блюд, которые можно добавить в базу «%1».").arg(m_Base.Name));
            return;
        }
        // Indices into m_Plan.Missing, taken before the storing below changes the choices; names
        // and codes run parallel to them.
        const QList<int> created = Products_To_Create(m_Plan);
        const QStringList replaced = Names_To_Replace(m_Plan);
        QString question = QStringLiteral("Добавить в базу «%1» блюд: %2?").arg(m_Base.Name, QString::number(adding));
        if (!replaced.isEmpty())
            question += QStringLiteral("\nИз них заменят блюда, которые уже есть в базе: %1.").arg(replaced.size());
        if (!created.isEmpty())
            question += QStringLiteral("\nВ базу продуктов будут добавлены новые продукты (без цены): %1.").arg(created.size());
        if (skipped > 0)
            question += QStringLiteral("\nСтрок, исключённых из блюд: %1.").arg(skipped);
        if (above > 0)
            question += QStringLiteral("\nСтрок с массой нетто больше массы брутто: %1.").arg(above);
        if (doubts > 0)
            question += QStringLiteral("\nСтрок, где единица файла не совпадает с единицей цены продукта (массы будут "
                                       "взяты как в файле): %1.")
                            .arg(doubts);
        if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Title) != Msg_Answer::Yes)
            return;
        clsBusy_Pointer busy;
        QStringList names;
        for (const int i : created)
            names << m_Plan.Missing[i].Name;
        QList<std::pair<QString, qlonglong>> chosen;
        for (const Missing_Product& missing : m_Plan.Missing)
            if (missing.Choice == Missing_Choice::Product)
                chosen.append({missing.Memory_Name(), missing.Product.Code});
        if (!names.isEmpty() || !chosen.isEmpty()) {
            // Products go in before the dishes, because the dish lines need the codes given here.
            // There must be one code per name in the order of names, as codes[k] is settled on
            // created[k].
            const QList<qlonglong> codes = Store_Import_Products(names, chosen);
            // The products made are the plan's from now on: a second try does not make them again.
            for (int k = 0; k < created.size(); ++k)
                Settle_Missing(m_Plan, created[k], Missing_Choice::Product, Product_Row{codes[k], names[k], names[k]});
            Show_Missing();
        }
        // Built after the settling above, so that the lines can carry the codes of the products
        // just made.
        const QList<Dish> dishes = Dishes_To_Add(m_Plan);
        Store_Dishes(m_Base.Table, dishes, replaced);
        // Set as soon as the dishes are in the base, so the result no longer depends on the
        // signal, the message or the closing that follow.
        stored = true;
        emit Imported(int(dishes.size()), int(replaced.size()));
        // The first number includes the second: 5 added with 2 replaced means 3 new dishes.
        Msg_Box(QStringLiteral("В базу «%1» добавлено блюд: %2, из них заменено: %3.")
                    .arg(m_Base.Name, QString::number(dishes.size()), QString::number(replaced.size())),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
        accept();
    });
    return stored;
}
