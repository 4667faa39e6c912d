/*
 * Runs a two-step dialog that reads a sheet file, turns its rows into a plan of dishes and stores
 * that plan in one recipe base. Open_File fills m_Table and puts a guessed layout into the combo
 * boxes and the spin box; Layout reads it back from them, so the controls are where the layout is
 * kept. Next checks the layout and builds m_Plan, which the plan tables, the replace choices and
 * Import then share. m_Filling is raised while code changes widgets whose signals would otherwise
 * come back as if the user had acted. Import writes only after a confirmation.
 */
#include "recipes/frm_import.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "recipes/dish_check.h"
#include "recipes/file_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmImport";
const QString Title = Recipes_Title;

// The values serve as column indexes, so their order must match the header lists given to
// Make_Table in Build_Controls. The last name in each enum comes out as the number of columns: 7
// for dishes and 6 for lines.
enum Dish_Column { Dish_Row, Dish_Name, Dish_Out, Dish_Action, Dish_Replace, Dish_Products, Dish_Note, Dish_Columns };
enum Line_Column { Line_Row, Line_Code, Line_Name, Line_Gross, Line_Net, Line_Match, Line_Columns };

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

// The column count comes from the headers. grdRows is made with an empty list and gets its columns
// in Show_Rows once a file is known; Build_Controls also reverses the stretched last column and
// the hidden row header for it.
QTableWidget* Make_Table(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Setting the flags outright drops the editable and checkable ones a new item has by default.
// Show_Plan gives the checkable flag back to just those cells where replacing is a real choice.
QTableWidgetItem* Item(const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString Cell_Shown(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty: return {};
    case Sheet_Cell::Kind::Text: return cell.Text;
    case Sheet_Cell::Kind::Number: return Shown_Mass(cell.Number);
    }
    return {};
}

QString Match_Text(Product_Match match)
{
    switch (match) {
    case Product_Match::By_Code: return QStringLiteral("по коду");
    case Product_Match::By_Name: return QStringLiteral("по наименованию");
    case Product_Match::None: return QStringLiteral("не найден");
    }
    return {};
}

}

// The base is copied into the dialog, so the name and table used by Import are those it was opened
// with, whatever happens to the caller's list of bases meanwhile.
frmImport::frmImport(const Recipe_Base& base, QWidget* parent) : QDialog(parent), m_Base(base)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт рецептур в базу «%1»").arg(base.Name));
    Build_Controls();
    resize(900, 600);
}

int frmImport::Step() const { return m_Steps->currentIndex(); }

// Can_Add is tested first: a dish that cannot be added is shown as such even when the base has one
// of the same name and Replace is set. Replace has a meaning only when Existing is not empty.
QString frmImport::Action_Text(const Import_Dish& dish)
{
    if (!dish.Can_Add())
        return QStringLiteral("не будет добавлено");
    if (dish.Existing.isEmpty())
        return QStringLiteral("будет добавлено");
    return dish.Replace ? QStringLiteral("заменит блюдо базы") : QStringLiteral("останется как в базе");
}

// The combo boxes and the spin box are connected before m_grdRows exists, and their handlers call
// Show_Rows, which uses it. Nothing in between may therefore change their values without
// m_Filling.
void frmImport::Build_Controls()
{
    m_Steps = new QStackedWidget(this);

    auto* file_step = new QWidget(m_Steps);
    m_txtFile = Make_Text(file_step, "txtFile");
    m_txtFile->setReadOnly(true);
    m_cmdBrowse = Make_Button(file_step, "cmdBrowse", QStringLiteral("Об&зор..."));
    m_lblSheet = Make_Label(file_step, "lblSheet", QString());
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(new QLabel(QStringLiteral("Файл:"), file_step));
    file_row->addWidget(m_txtFile, 1);
    file_row->addWidget(m_cmdBrowse);

    auto* columns = new QGridLayout;
    for (int f = 0; f < Import_Field_Count; ++f) {
        auto* box = new QComboBox(file_step);
        box->setObjectName(QStringLiteral("cboColumn%1").arg(f + 1));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(14);
        box->setToolTip(QStringLiteral("Столбец файла, в котором указано: ") + Field_Caption(Import_Field(f)).toLower());
        m_cboColumn[std::size_t(f)] = box;
        auto* label = new QLabel(Field_Caption(Import_Field(f)) + u':', file_step);
        label->setBuddy(box);
        // Four fields fit in a grid row, each taking a label cell and a box cell: field index 5
        // goes to row 1, columns 2 and 3.
        columns->addWidget(label, f / 4, (f % 4) * 2);
        columns->addWidget(box, f / 4, (f % 4) * 2 + 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_Filling)
                Show_Rows();
        });
    }
    m_spnFirstRow = new QSpinBox(file_step);
    m_spnFirstRow->setObjectName(QStringLiteral("spnFirstRow"));
    m_spnFirstRow->setRange(1, 1);
    m_spnFirstRow->setToolTip(QStringLiteral("Строки выше неё (заголовки) не читаются"));
    auto* first_label = new QLabel(QStringLiteral("Рецептуры со строки:"), file_step);
    first_label->setBuddy(m_spnFirstRow);
    // This is the place field index 7 would take in the grid, so it stays free only while there
    // are at most seven fields.
    columns->addWidget(first_label, 1, 6);
    columns->addWidget(m_spnFirstRow, 1, 7);
    connect(m_spnFirstRow, &QSpinBox::valueChanged, this, [this] {
        if (!m_Filling)
            Show_Rows();
    });
    m_grdRows = Make_Table(file_step, "grdRows", {});
    m_grdRows->horizontalHeader()->setStretchLastSection(false);
    // The rows keep the numbers the spreadsheet gives them.
    m_grdRows->verticalHeader()->show();
    auto* file_layout = new QVBoxLayout(file_step);
    file_layout->addLayout(file_row);
    file_layout->addWidget(m_lblSheet);
    file_layout->addLayout(columns);
    file_layout->addWidget(m_grdRows, 1);

    auto* plan_step = new QWidget(m_Steps);
    m_lblSummary = Make_Label(plan_step, "lblSummary", QString());
    m_lblSummary->setWordWrap(true);
    m_chkReplaceAll = new QCheckBox(QStringLiteral("&Заменять блюда, которые уже есть в базе"), plan_step);
    m_chkReplaceAll->setObjectName(QStringLiteral("chkReplaceAll"));
    auto* split = new QSplitter(Qt::Vertical, plan_step);
    m_grdDishes = Make_Table(split, "grdDishes",
                             {QStringLiteral("Строка"), QStringLiteral("Блюдо"), QStringLiteral("Выход"),
                              QStringLiteral("Что будет"), QStringLiteral("Заменить"), QStringLiteral("Продукты"),
                              QStringLiteral("Замечание")});
    m_grdLines = Make_Table(split, "grdLines",
                            {QStringLiteral("Строка"), QStringLiteral("Код"), QStringLiteral("Продукт"),
                             QStringLiteral("Брутто"), QStringLiteral("Нетто"), QStringLiteral("Продукт найден")});
    split->addWidget(m_grdDishes);
    split->addWidget(m_grdLines);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* plan_layout = new QVBoxLayout(plan_step);
    plan_layout->addWidget(m_lblSummary);
    plan_layout->addWidget(m_chkReplaceAll);
    plan_layout->addWidget(split, 1);

    m_Steps->addWidget(file_step);
    m_Steps->addWidget(plan_step);

    m_cmdBack = Make_Button(this, "cmdBack", QStringLiteral("< &Назад"));
    m_cmdNext = Make_Button(this, "cmdNext", QStringLiteral("&Далее >"));
    m_cmdImport = Make_Button(this, "cmdImport", QStringLiteral("&Импортировать"));
    m_cmdCancel = Make_Button(this, "cmdCancel", QStringLiteral("Отмена"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_cmdBack, m_cmdNext, m_cmdImport, m_cmdCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Steps, 1);
    layout->addLayout(buttons);

    connect(m_cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString path = Choose_File(this, QStringLiteral("Импорт рецептур"), m_Path, false);
        if (!path.isEmpty())
            Open_File(path);
    });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chkReplaceAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_Filling)
            Set_Replace_All(on);
    });
    // The signal passes the new row first. A row of -1, sent when no cell is current, is accepted
    // by Show_Dish_Lines and leaves the lines table empty.
    connect(m_grdDishes, &QTableWidget::currentCellChanged, this, [this](int row) { Show_Dish_Lines(row); });
    // itemChanged also reports changes made by code and changes in other columns, hence the test
    // of both the flag and the column before the plan is touched.
    connect(m_grdDishes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_Filling && item->column() == Dish_Replace)
            Set_Replace(item->row(), item->checkState() == Qt::Checked);
    });
    // Back sets the page and the state of the buttons together, so it can run only after all of
    // them have been made.
    Back();
    m_cmdNext->setEnabled(false);
}

// The result stays false until the body has run to its end, so leaving it early counts as not
// read.
bool frmImport::Open_File(const QString& path)
{
    bool read = false;
    Guarded(Module, "Open_File", [&] {
        // The file is read into a local table first. If the read throws, m_Path, m_Table and the
        // controls still describe the file opened before.
        Sheet_Table table;
        {
            clsBusy_Pointer busy;
            table = Read_Sheet_File(path);
        }
        m_Path = path;
        m_Table = std::move(table);
        m_txtFile->setText(QDir::toNativeSeparators(path));
        m_lblSheet->setText(QStringLiteral("Лист «%1»: заполнено строк %2, столбцов %3.")
                                .arg(m_Table.Sheet_Name)
                                .arg(m_Table.Row_Count())
                                .arg(m_Table.Column_Count));
        const Import_Layout layout = Guess_Layout(m_Table);
        // Clearing and refilling a combo box changes its index several times. Without the flag
        // each change would redraw the preview from a half-filled layout; Show_Rows is called once
        // below instead.
        m_Filling = true;
        for (int f = 0; f < Import_Field_Count; ++f) {
            QComboBox* box = m_cboColumn[std::size_t(f)];
            box->clear();
            box->addItem(QStringLiteral("(нет)"), 0);
            for (int c = 1; c <= m_Table.Column_Count; ++c) {
                // The header is taken from the row just above the first recipe row: with First_Row
                // 3 it is row 2. With First_Row 1 there is no such row and the column is named by
                // its letters alone.
                const QString header = layout.First_Row > 1 ? Cell_Shown(m_Table.Cell(layout.First_Row - 1, c)) : QString();
                box->addItem(header.isEmpty() ? Column_Letters(c) : Column_Letters(c) + QStringLiteral(" — ") + header, c);
            }
            // findData gives -1 for a column that is not in the list, and the maximum turns that
            // into entry 0, "(нет)".
            box->setCurrentIndex(std::max(0, box->findData(layout.Column[std::size_t(f)])));
        }
        // An empty table still needs a valid range, so the upper end is at least 1. The guess is
        // held to the table as well: first row 5 in a table of 4 rows becomes 4.
        m_spnFirstRow->setRange(1, std::max(1, m_Table.Row_Count()));
        m_spnFirstRow->setValue(std::min(layout.First_Row, std::max(1, m_Table.Row_Count())));
        m_Filling = false;
        // Going back to the first step also disables the import button, so a plan made from the
        // previous file cannot be started from it. The next plan is built by Next.
        Back();
        Show_Rows();
        m_cmdNext->setEnabled(true);
        read = true;
    });
    return read;
}

// Each box carries the 1-based column number as item data, 0 standing for no column. Before a file
// is opened the boxes are empty and their invalid data also converts to 0.
Import_Layout frmImport::Layout() const
{
    Import_Layout layout;
    for (int f = 0; f < Import_Field_Count; ++f)
        layout.Column[std::size_t(f)] = m_cboColumn[std::size_t(f)]->currentData().toInt();
    layout.First_Row = m_spnFirstRow->value();
    return layout;
}

// Changing the index fires currentIndexChanged, which redraws the preview, so no call of Show_Rows
// is needed here.
void frmImport::Set_Column(Import_Field field, int column)
{
    QComboBox* box = cboColumn(field);
    const int index = box->findData(column);
    // A column the file does not have stays chosen, so that the check names it.
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        box->addItem(Column_Letters(column), column);
        box->setCurrentIndex(box->count() - 1);
    }
}

// A spin box silently clamps a value outside its range, so the range is widened first. With 1 to
// 20 and row 25 it becomes 1 to 25, and the layout check in Next sees the row that was asked for,
// not 20.
void frmImport::Set_First_Row(int row)
{
    m_spnFirstRow->setRange(std::min(row, m_spnFirstRow->minimum()), std::max(row, m_spnFirstRow->maximum()));
    m_spnFirstRow->setValue(row);
}

// Table cells are addressed from 1 and widget cells from 0, hence the shifts by one below. The
// preview depends on m_Table and the layout controls alone, so it can be redrawn at any time.
void frmImport::Show_Rows()
{
    const Import_Layout layout = Layout();
    const int rows = std::min(m_Table.Row_Count(), Preview_Rows);
    m_grdRows->clear();
    m_grdRows->setRowCount(rows);
    m_grdRows->setColumnCount(m_Table.Column_Count);
    QStringList headers;
    for (int c = 1; c <= m_Table.Column_Count; ++c) {
        QString header = Column_Letters(c);
        // The loop does not stop at the first match: when several fields point at one column, its
        // header lists them all, which makes a double choice visible.
        for (int f = 0; f < Import_Field_Count; ++f)
            if (layout.Column[std::size_t(f)] == c)
                header += QStringLiteral(": ") + Field_Caption(Import_Field(f));
        headers << header;
    }
    m_grdRows->setHorizontalHeaderLabels(headers);
    const QBrush skipped = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= m_Table.Column_Count; ++c) {
            const Sheet_Cell& cell = m_Table.Cell(r, c);
            QTableWidgetItem* item = Item(Cell_Shown(cell), cell.Type == Sheet_Cell::Kind::Number);
            // Rows above the first recipe row are greyed, to show that they will not be read.
            if (r < layout.First_Row)
                item->setForeground(skipped);
            m_grdRows->setItem(r - 1, c - 1, item);
        }
    }
    m_grdRows->resizeColumnsToContents();
}

// Products and dish names are loaded here, not when the dialog opens, so the plan is made against
// the base as it is at this moment. On a layout error the dialog stays on the first step and
// m_Plan keeps its old content.
bool frmImport::Next()
{
    bool planned = false;
    Guarded(Module, "cmdNext_Click", [&] {
        const Import_Layout layout = Layout();
        if (const auto error = Layout_Error(layout, m_Table)) {
            Refuse(*error);
            return;
        }
        {
            clsBusy_Pointer busy;
            m_Plan = Plan_Import(m_Table, layout, Load_Products(), Dish_Names(m_Base.Table));
        }
        // A new plan does not carry over the choices made in the previous one, so the common check
        // box is cleared too. The flag keeps this from running Set_Replace_All.
        m_Filling = true;
        m_chkReplaceAll->setChecked(false);
        m_Filling = false;
        Show_Plan();
        m_Steps->setCurrentIndex(1);
        m_cmdBack->setEnabled(true);
        m_cmdNext->setEnabled(false);
        m_cmdImport->setEnabled(true);
        planned = true;
    });
    return planned;
}

void frmImport::Back()
{
    m_Steps->setCurrentIndex(0);
    m_cmdBack->setEnabled(false);
    // A file that was read but has no rows still enables the button through m_Path, so that Next
    // can answer with the layout error.
    m_cmdNext->setEnabled(m_Table.Row_Count() > 0 || !m_Path.isEmpty());
    m_cmdImport->setEnabled(false);
}

void frmImport::Show_Plan()
{
    m_Filling = true;
    m_grdDishes->setUpdatesEnabled(false);
    m_grdDishes->setRowCount(int(m_Plan.Dishes.size()));
    for (int i = 0; i < m_Plan.Dishes.size(); ++i) {
        const Import_Dish& dish = m_Plan.Dishes[i];
        m_grdDishes->setItem(i, Dish_Row, Item(QString::number(dish.First_Row), true));
        m_grdDishes->setItem(i, Dish_Name, Item(dish.Recipe.Name));
        m_grdDishes->setItem(i, Dish_Out, Item(dish.Recipe.Out));
        const int by_code = int(dish.Matches.count(Product_Match::By_Code));
        const int by_name = int(dish.Matches.count(Product_Match::By_Name));
        const int none = int(dish.Matches.count(Product_Match::None));
        QStringList found;
        if (by_code > 0)
            found << QStringLiteral("по коду %1").arg(by_code);
        if (by_name > 0)
            found << QStringLiteral("по наименованию %1").arg(by_name);
        if (none > 0)
            found << QStringLiteral("не найдено %1").arg(none);
        // Five lines, three found by code and two by name, are shown as "5: по коду 3, по
        // наименованию 2"; kinds with a zero count are left out.
        QString products = QString::number(dish.Recipe.Lines.size());
        if (!found.isEmpty())
            products += QStringLiteral(": ") + found.join(QStringLiteral(", "));
        m_grdDishes->setItem(i, Dish_Products, Item(products));
        QTableWidgetItem* replace = Item(QString());
        // The check box appears under the same condition under which Set_Replace accepts a change;
        // the two must stay in step.
        if (!dish.Existing.isEmpty() && dish.Can_Add()) {
            replace->setFlags(replace->flags() | Qt::ItemIsUserCheckable);
            replace->setCheckState(dish.Replace ? Qt::Checked : Qt::Unchecked);
            replace->setToolTip(QStringLiteral("В базе уже есть блюдо «%1»").arg(dish.Existing));
        }
        m_grdDishes->setItem(i, Dish_Replace, replace);
        // One note is shown per dish, the most serious first: the reason it cannot be added, then
        // lines with net above gross, then the dish already in the base.
        QString note = dish.Problem;
        if (note.isEmpty() && !dish.Net_Above_Gross.isEmpty()) {
            QStringList rows;
            for (const int row : dish.Net_Above_Gross)
                rows << QString::number(row);
            note = QStringLiteral("Нетто больше брутто в строках: %1.").arg(rows.join(QStringLiteral(", ")));
        }
        if (note.isEmpty() && !dish.Existing.isEmpty())
            note = QStringLiteral("В базе уже есть блюдо «%1».").arg(dish.Existing);
        m_grdDishes->setItem(i, Dish_Note, Item(note));
        Show_Action(i);
    }
    m_grdDishes->setUpdatesEnabled(true);
    m_grdDishes->resizeColumnsToContents();
    m_Filling = false;
    Show_Summary();
    if (!m_Plan.Dishes.isEmpty())
        m_grdDishes->setCurrentCell(0, Dish_Name);
    else
        Show_Dish_Lines(-1);
}

void frmImport::Show_Action(int dish)
{
    // Show_Plan calls this with the flag already raised and Set_Replace with it lowered, so the
    // old value is put back; simply clearing it would let the rest of Show_Plan's filling reach
    // the handlers.
    const bool filling = m_Filling;
    m_Filling = true;
    m_grdDishes->setItem(dish, Dish_Action, Item(Action_Text(m_Plan.Dishes[dish])));
    m_Filling = filling;
}

void frmImport::Show_Summary()
{
    int added = 0, replaced = 0, left = 0, refused = 0;
    // Each dish falls into exactly one of the four counts, so they add up to the number of dishes.
    // The refused ones are taken out first, as in Action_Text.
    for (const Import_Dish& dish : m_Plan.Dishes) {
        if (!dish.Can_Add())
            ++refused;
        else if (dish.Existing.isEmpty())
            ++added;
        else if (dish.Replace)
            ++replaced;
        else
            ++left;
    }
    QString text = QStringLiteral("Блюд в файле: %1. Будет добавлено: %2, заменено: %3, оставлено как в базе: %4, "
                                  "не будет добавлено из-за ошибок: %5.")
                       .arg(m_Plan.Dishes.size())
                       .arg(added)
                       .arg(replaced)
                       .arg(left)
                       .arg(refused);
    text += QStringLiteral("\nПродукты найдены по коду: %1, по наименованию: %2, не найдены: %3.")
                .arg(m_Plan.Count(Product_Match::By_Code))
                .arg(m_Plan.Count(Product_Match::By_Name))
                .arg(m_Plan.Count(Product_Match::None));
    if (!m_Plan.Stray_Rows.isEmpty())
        text += u'\n' + QStringLiteral("Не прочитаны строки без блюда: ") + m_Plan.Stray_Rows.join(u' ');
    m_lblSummary->setText(text);
}

// Rows and Matches of a dish run parallel to its recipe lines and are read with the same index, so
// all three lists must have the same length.
void frmImport::Show_Dish_Lines(int dish)
{
    m_grdLines->setRowCount(0);
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    const Import_Dish& d = m_Plan.Dishes[dish];
    m_grdLines->setRowCount(int(d.Recipe.Lines.size()));
    for (int i = 0; i < d.Recipe.Lines.size(); ++i) {
        const Dish_Line& line = d.Recipe.Lines[i];
        m_grdLines->setItem(i, Line_Row, Item(QString::number(d.Rows[i]), true));
        m_grdLines->setItem(i, Line_Code, Item(line.Code, true));
        m_grdLines->setItem(i, Line_Name, Item(line.Full_Name));
        m_grdLines->setItem(i, Line_Gross, Item(line.Gross, true));
        m_grdLines->setItem(i, Line_Net, Item(line.Net, true));
        m_grdLines->setItem(i, Line_Match, Item(Match_Text(d.Matches[i])));
    }
    m_grdLines->resizeColumnsToContents();
}

// A dish that is new to the base or cannot be added is passed over, which lets Set_Replace_All
// call this for the whole plan. The plan is changed before the tables are redrawn, because
// Action_Text and the summary read it. The flag ends lowered, so this must not be called while a
// table is being filled.
void frmImport::Set_Replace(int dish, bool replace)
{
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    Import_Dish& d = m_Plan.Dishes[dish];
    if (d.Existing.isEmpty() || !d.Can_Add())
        return;
    d.Replace = replace;
    m_Filling = true;
    if (QTableWidgetItem* item = m_grdDishes->item(dish, Dish_Replace))
        item->setCheckState(replace ? Qt::Checked : Qt::Unchecked);
    m_Filling = false;
    Show_Action(dish);
    Show_Summary();
}

void frmImport::Set_Replace_All(bool replace)
{
    for (int i = 0; i < m_Plan.Dishes.size(); ++i)
        Set_Replace(i, replace);
    // Set_Replace_All can be called from code as well as from the check box, so the box is brought
    // in line here, without its toggled signal starting the loop again.
    m_Filling = true;
    m_chkReplaceAll->setChecked(replace);
    m_Filling = false;
}

// The base is not touched until the question has been answered with Yes. A plan without dishes to
// add ends with a refusal before any question.
bool frmImport::Import()
{
    bool stored = false;
    Guarded(Module, "cmdImport_Click", [&] {
        const QList<Dish> dishes = Dishes_To_Add(m_Plan);
        const QStringList replaced = Names_To_Replace(m_Plan);
        if (dishes.isEmpty()) {
            Refuse(QStringLiteral("В плане импорта нет блюд, которые можно добавить в базу «%1».").arg(m_Base.Name));
            return;
        }
        int above = 0;
        // Only dishes that will really be stored count here, so the number in the question leaves
        // out refused dishes and those kept as in the base.
        for (const Import_Dish& dish : m_Plan.Dishes)
            if (dish.Will_Add())
                above += int(dish.Net_Above_Gross.size());
        QString question = QStringLiteral("Добавить в базу «%1» блюд: %2?").arg(m_Base.Name).arg(dishes.size());
        if (!replaced.isEmpty())
            question += QStringLiteral("\nИз них заменят блюда, которые уже есть в базе: %1.").arg(replaced.size());
        if (above > 0)
            question += QStringLiteral("\nСтрок с массой нетто больше массы брутто: %1.").arg(above);
        if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Title) != Msg_Answer::Yes)
            return;
        {
            clsBusy_Pointer busy;
            Store_Dishes(m_Base.Table, dishes, replaced);
        }
        // Set right after the store: the return value tells that the base has changed, not that
        // the dialog has closed.
        stored = true;
        // Raised before the closing message, so a directly connected window is already refreshed
        // when the user reads the numbers.
        emit Imported(int(dishes.size()), int(replaced.size()));
        Msg_Box(QStringLiteral("В базу «%1» добавлено блюд: %2, из них заменено: %3.")
                    .arg(m_Base.Name)
                    .arg(dishes.size())
                    .arg(replaced.size()),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
        accept();
    });
    return stored;
}
