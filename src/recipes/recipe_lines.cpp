/*
 * Keeps the product lines of one dish and lets the user edit them in a grid. m_Lines holds the
 * data and the grid shows it: grid row r stands for m_Lines[r - 1], so whatever adds, removes or
 * swaps lines has to keep the rows in step. A command or cell edit that changes a line updates
 * m_Lines, redraws the rows concerned and emits Changed; Show fills the grid without that signal.
 * The net mass menu works in two steps: Prepare_Net_Menu notes the row and the percentages, and
 * Apply_Retention uses them once an item is chosen.
 */
#include "recipes/recipe_lines.h"

#include "controls/cell_editor.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/grid_layout.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "model/messages.h"
#include "recipes/dish_check.h"
#include "recipes/recipe_edit_store.h"
#include "settings/helpers.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

constexpr const char* Module = "frmRecipes";
const QString Title = Recipes_Title;
constexpr int Net_Decimals = 3;
// The mass cells as refusals name them.
const QString Gross_Field = QStringLiteral("Брутто");
const QString Net_Field = QStringLiteral("Нетто");

clsRecipe_Lines::Product_Chooser& Chooser()
{
    // One chooser serves all instances, and setting it replaces it for each of them. While it is
    // empty, Pick falls back on Pick_Product.
    static clsRecipe_Lines::Product_Chooser chooser;
    return chooser;
}

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

QString Percent_Text(double percent)
{
    // The default locale supplies the decimal sign, so 87.5 reads "87,50 %" under a Russian one.
    QLocale locale;
    return locale.toString(percent, 'f', 2) + QStringLiteral(" %");
}

}

void clsRecipe_Lines::Set_Product_Chooser(Product_Chooser chooser) { Chooser() = std::move(chooser); }

clsRecipe_Lines::clsRecipe_Lines(QWidget* panel, const QString& caption, QWidget* window)
    : QObject(panel), m_Window(window)
{
    setObjectName(QStringLiteral("Recipe_Lines"));
    // The widgets, the adapter and the menu are created here, so this has to come before the
    // connections that use them.
    Build(panel, caption);

    connect(m_cmdAddLine, &QPushButton::clicked, this, [this] { Add_Line_Command(); });
    connect(m_cmdRemoveLine, &QPushButton::clicked, this, [this] { Remove_Line_Command(); });
    connect(m_cmdUp, &QPushButton::clicked, this, [this] { Move_Line_Command(-1); });
    connect(m_cmdDown, &QPushButton::clicked, this, [this] { Move_Line_Command(1); });
    connect(m_cmdNet, &QPushButton::clicked, this, [this] { Net_Command(); });
    connect(m_Net_Menu, &clsPopup_Menu::Item_Chosen, this, [this](int number) { Apply_Retention(number); });
    connect(m_Grid, &clsGrid_Adapter::Edit_Requested, this,
            [this](int row, int column, int key, bool& cancel) { On_Edit_Requested(row, column, key, cancel); });
    connect(m_Grid, &clsGrid_Adapter::Edit_Committed, this,
            [this](int row, int column) { On_Edit_Committed(row, column); });
    connect(m_Grid, &clsGrid_Adapter::Selection_Changed, this, [this] { emit Selection_Changed(); });
    // A right click does the same as the net mass button and the Menu key.
    connect(m_Grid, &clsGrid_Adapter::Mouse_Up, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
        if (button == Qt::RightButton)
            Net_Command();
    });
    // After the grid adapter's: the line keys are seen before they could start an edit.
    m_sgrLines->installEventFilter(this);
}

void clsRecipe_Lines::Build(QWidget* panel, const QString& caption)
{
    m_sgrLines = Make_Grid(panel, "sgrLines", QStringLiteral("Продукты блюда и их закладка на выход рецептуры"));
    m_cmdAddLine = Make_Button(panel, "cmdAddLine", QStringLiteral("Д&обавить продукт"),
                               QStringLiteral("Выбрать продукт и добавить строку (Insert)"));
    m_cmdRemoveLine = Make_Button(panel, "cmdRemoveLine", QStringLiteral("Удалить ст&року"),
                                  QStringLiteral("Удалить выбранную строку (Delete)"));
    m_cmdUp = Make_Button(panel, "cmdUp", QStringLiteral("Вв&ерх"), QStringLiteral("Поднять строку (Ctrl+Вверх)"));
    m_cmdDown = Make_Button(panel, "cmdDown", QStringLiteral("Вни&з"), QStringLiteral("Опустить строку (Ctrl+Вниз)"));
    m_cmdNet = Make_Button(panel, "cmdNet", QStringLiteral("Не&тто по обработке..."),
                           QStringLiteral("Рассчитать массу нетто по сохранности продукта при механической обработке"));

    m_Grid = new clsGrid_Adapter(m_sgrLines);
    m_Grid->setObjectName(QStringLiteral("sgrLines_Adapter"));
    m_Grid->Set_Editable(true);
    // The order of the entries has to agree with the Col_ constants by which Show_Line and the
    // edit handlers address the cells. The stored names "rcl1" to "rcl5" share the prefix that
    // Keep_Column_Widths is given below.
    const QList<clsStored_Column> columns = {
        {"kod", "Код", clsGrid_Adapter::Align::Right, "rcl1", 700},
        {"fn", "Продукт", clsGrid_Adapter::Align::Left, "rcl2", 3000},
        {"sn", "Краткое наименование", clsGrid_Adapter::Align::Left, "rcl3", 1700},
        {"brutto", "Брутто", clsGrid_Adapter::Align::Right, "rcl4", 900},
        {"netto", "Нетто", clsGrid_Adapter::Align::Right, "rcl5", 900},
    };
    for (const clsStored_Column& column : columns)
        Add_Stored_Column(*m_Grid, caption, column);
    Keep_Column_Widths(*m_Grid, caption, QStringLiteral("rcl"));
    m_txtEdit = Make_Editor<QLineEdit>(m_sgrLines, "txtEdit");
    // One editor serves both mass columns; On_Edit_Requested gives it the caption of the column
    // before each use, so the name set here is just a start.
    m_txtMass = new clsNumber_Edit(Number_Kind::Mass, Gross_Field, m_sgrLines);
    m_txtMass->setObjectName(QStringLiteral("txtMass"));
    m_txtMass->setAlignment(Qt::AlignRight);
    // An emptied mass is not given yet; storing the dish then names it.
    m_txtMass->Set_Blank_Allowed(true);
    m_txtMass->hide();
    m_Cells = new clsCell_Editor(m_Grid, Title, clsCell_Editor::Leave::Commit);
    m_Cells->Add_Editor(m_txtEdit);
    m_Cells->Add_Editor(m_txtMass);
    m_Net_Menu = new clsPopup_Menu(m_sgrLines);
    m_Net_Menu->setObjectName(QStringLiteral("cPNet"));
}

QList<QPushButton*> clsRecipe_Lines::Buttons() const { return {m_cmdAddLine, m_cmdRemoveLine, m_cmdUp, m_cmdDown, m_cmdNet}; }

void clsRecipe_Lines::Set_Active(bool active, std::function<QString()> dish_name)
{
    // Sets the flag without touching the buttons; Enable_Commands reads it. The name is kept as a
    // function and asked for when a message needs it, so a dish renamed meanwhile appears under
    // its current name.
    m_Active = active;
    m_Dish_Name = std::move(dish_name);
}

void clsRecipe_Lines::Show(const QList<Dish_Line>& lines, int select_row)
{
    // The list is copied, and the grid is rebuilt from the copy with redrawing off until the rows
    // are complete.
    m_Lines = lines;
    m_Grid->Set_Redraw(false);
    m_Grid->Clear_Rows();
    for (int row = 1; row <= m_Lines.size(); ++row) {
        m_Grid->Add_Row();
        Show_Line(row);
    }
    m_Grid->Set_Redraw(true);
    // A row outside the list, such as the default of a caller that wants none or the 0 left after
    // the last line is removed, selects nothing. The column is raised to 1 when no column is
    // selected.
    if (select_row >= 1 && select_row <= m_Lines.size())
        m_Grid->Select_Cell(select_row, std::max(1, m_Grid->Selected_Column()));
}

void clsRecipe_Lines::Show_Line(int row)
{
    // The row is 1-based and must exist both in m_Lines and in the grid; callers check it first.
    const Dish_Line& line = m_Lines[row - 1];
    m_Grid->Set_Cell_Text(row, Col_Code, line.Code);
    m_Grid->Set_Cell_Text(row, Col_Full_Name, line.Full_Name);
    m_Grid->Set_Cell_Text(row, Col_Short_Name, line.Short_Name);
    m_Grid->Set_Cell_Text(row, Col_Gross, line.Gross);
    m_Grid->Set_Cell_Text(row, Col_Net, line.Net);
}

void clsRecipe_Lines::End_Edit()
{
    // Ending the edit sends the typed text through On_Edit_Committed into m_Lines, so it belongs
    // before the lines are read for storing. Without an open edit nothing happens.
    if (m_Grid->In_Edit())
        m_Grid->End_Edit();
}

void clsRecipe_Lines::Cancel_Edit()
{
    // Unlike End_Edit, this gives up the typed text and leaves the line as it was.
    if (m_Grid->In_Edit())
        m_Grid->Cancel_Edit();
}

void clsRecipe_Lines::Focus_Cell(int line, Column column)
{
    m_Grid->Select_Cell(line, column);
    m_sgrLines->setFocus();
}

void clsRecipe_Lines::Enable_Commands()
{
    // Removing and the net mass need a selected line, and moving also needs a neighbour on that
    // side: with 3 lines and row 3 selected, up is enabled and down is not.
    const bool line = m_Active && m_Grid->Selected_Row() >= 1;
    m_cmdRemoveLine->setEnabled(line);
    m_cmdUp->setEnabled(line && m_Grid->Selected_Row() > 1);
    m_cmdDown->setEnabled(line && m_Grid->Selected_Row() < m_Lines.size());
    m_cmdNet->setEnabled(line);
}

bool clsRecipe_Lines::eventFilter(QObject* watched, QEvent* event)
{
    // During a cell edit the keys are left to the editor, where Delete and the arrows act on the
    // text and not on the line.
    if (watched != m_sgrLines || event->type() != QEvent::KeyPress || m_Grid->In_Edit())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Stays true for a key that runs a command, which keeps the event from the grid; the last
    // branch clears it and lets the other keys through. A recognised key is consumed even if its
    // command finds nothing to do.
    bool done = true;
    Guarded(Module, "sgrLines_KeyDown", [&] {
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            Add_Line_Command();
        else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
            Remove_Line_Command();
        else if (key->key() == Qt::Key_Up && key->modifiers() == Qt::ControlModifier)
            Move_Line_Command(-1);
        else if (key->key() == Qt::Key_Down && key->modifiers() == Qt::ControlModifier)
            Move_Line_Command(1);
        else if (key->key() == Qt::Key_Menu)
            Net_Command();
        else
            done = false;
    });
    return done;
}

std::optional<clsPicked_Product> clsRecipe_Lines::Pick(int row)
{
    // The picker opens at the left edge of the grid, halfway down, unless a row is given; then it
    // opens under that row's product name. Row 0 stands for a line that does not exist yet.
    QPoint point = m_sgrLines->mapToGlobal(QPoint(0, m_sgrLines->height() / 2));
    if (row >= 1 && row <= m_Grid->Row_Count()) {
        const QRect cell = m_Grid->Cell_Rect(row, Col_Full_Name);
        point = m_sgrLines->mapToGlobal(cell.bottomLeft());
    }
    if (Chooser())
        return Chooser()(m_Window, point);
    return Pick_Product(m_Window, point);
}

void clsRecipe_Lines::Set_Product(int row, const clsPicked_Product& product)
{
    // Replaces the code and both names and leaves the masses alone, so choosing another product
    // keeps the gross and net already entered. Changed is left to the caller.
    Dish_Line& line = m_Lines[row - 1];
    line.Code = QString::number(product.Code);
    line.Short_Name = product.Name;
    line.Full_Name = product.Full_Name;
    Show_Line(row);
}

void clsRecipe_Lines::Add_Line_Command()
{
    Guarded(Module, "cmdAddLine_Click", [this] {
        if (!m_Active)
            return;
        // The product is chosen before the line is appended, so a cancelled choice leaves no empty
        // line behind.
        const std::optional<clsPicked_Product> product = Pick(0);
        if (!product)
            return;
        m_Lines.append(Dish_Line());
        // The list and the grid grow together, and the new size is the 1-based row of the new
        // line, which Set_Product needs to find in both.
        const int row = int(m_Lines.size());
        m_Grid->Add_Row();
        Set_Product(row, *product);
        // The selection goes to the gross mass, the first value the new line still lacks.
        m_Grid->Select_Cell(row, Col_Gross);
        m_sgrLines->setFocus(Qt::OtherFocusReason);
        emit Changed();
    });
}

void clsRecipe_Lines::Remove_Line_Command()
{
    Guarded(Module, "cmdRemoveLine_Click", [this] {
        const int row = m_Grid->Selected_Row();
        if (!Has_Line(row))
            return;
        QList<Dish_Line> lines = m_Lines;
        lines.removeAt(row - 1);
        // The line that moves up into the gap is selected, or the new last one: removing row 3 of
        // 3 selects row 2, and removing the only row gives 0, which selects nothing.
        Show(lines, std::min(row, int(lines.size())));
        emit Changed();
    });
}

void clsRecipe_Lines::Move_Line_Command(int direction)
{
    Guarded(Module, "cmdMove_Click", [&] {
        const int row = m_Grid->Selected_Row();
        const int to = row + direction;
        // A move past either end is ignored: in row 1 a step of -1 gives 0, and in the last row a
        // step of 1 goes beyond the size.
        if (!m_Active || row < 1 || to < 1 || to > m_Lines.size())
            return;
        m_Lines.swapItemsAt(row - 1, to - 1);
        Show_Line(row);
        Show_Line(to);
        // The selection travels with the line, so repeated key presses carry the same line
        // further.
        m_Grid->Select_Cell(to, std::max(1, m_Grid->Selected_Column()));
        emit Changed();
    });
}

void clsRecipe_Lines::On_Edit_Requested(int row, int column, int key, bool& cancel)
{
    Guarded(Module, "sgrLines_RequestEdit", [&] {
        // The edit is refused unless the code below allows it, which covers the early returns and
        // the name columns, where the picker takes the place of typing.
        cancel = true;
        if (!Has_Line(row))
            return;
        if (column == Col_Full_Name || column == Col_Short_Name) {
            // Names come from the product base: the picker chooses the product.
            if (const auto product = Pick(row)) {
                Set_Product(row, *product);
                emit Changed();
            }
            return;
        }
        cancel = false;
        QWidget* editor = m_txtEdit;
        if (column == Col_Gross || column == Col_Net) {
            // The caption set here is the one a refusal of this mass names, so it has to match the
            // column before the editor opens.
            m_txtMass->Set_Kind(Number_Kind::Mass, column == Col_Gross ? Gross_Field : Net_Field);
            editor = m_txtMass;
        }
        m_Cells->Open(editor, row, column, key, m_Grid->Cell_Text(row, column));
    });
}

bool clsRecipe_Lines::Commit_Code(int row, const QString& text)
{
    bool whole = false;
    const qint64 code = text.toLongLong(&whole);
    // Text that is not a whole number is never looked up; it gets the same refusal as a code the
    // product base lacks.
    const std::optional<Product_Row> product = whole ? Product_By_Code(code) : std::nullopt;
    if (!product) {
        Refuse(QStringLiteral("Продукта с кодом «%1» нет в базе продуктов.").arg(text));
        m_Cells->Refuse_Commit();
        return false;
    }
    // The picked product's plain name is the short one, so the short name goes second and the full
    // name third.
    Set_Product(row, clsPicked_Product{product->Code, product->Short_Name, product->Full_Name});
    return true;
}

void clsRecipe_Lines::On_Edit_Committed(int row, int column)
{
    Guarded(Module, "sgrLines_EditCommit", [&] {
        if (row < 1 || row > m_Lines.size())
            return;
        Dish_Line& line = m_Lines[row - 1];
        const QString text = m_txtEdit->text().trimmed();
        // A mass by the number rules; the cell editor refused a wrong one before the grid's
        // edit ended, an edit ended otherwise (the dish stored, the window left) is checked here.
        std::optional<double> mass;
        // The masses are read from their own editor; the text taken from m_txtEdit above counts
        // for the code column alone.
        if (column == Col_Gross || column == Col_Net) {
            const Number_Check check = m_txtMass->Check();
            if (!check.Refusal.isEmpty()) {
                Refuse(check.Refusal);
                m_Cells->Refuse_Commit();
                return;
            }
            mass = check.Value;
        }
        switch (column) {
        case Col_Code:
            // An unchanged code ends here without a lookup or a Changed signal. Otherwise
            // Commit_Code has either filled in the whole line or refused the text, and a refusal
            // leaves the line untouched.
            if (text == line.Code || !Commit_Code(row, text))
                return;
            break;
        // The mass is stored in the form Shown_Mass gives it and not as typed; a blank one becomes
        // an empty text.
        case Col_Gross: line.Gross = mass ? Shown_Mass(*mass) : QString(); break;
        case Col_Net: line.Net = mass ? Shown_Mass(*mass) : QString(); break;
        default: return;
        }
        // Redrawn from the line, so that the cell shows the stored form in place of the typed one.
        Show_Line(row);
        emit Changed();
    });
}

bool clsRecipe_Lines::Prepare_Net_Menu()
{
    // Becomes true at the very end, so each refusal on the way, for a missing line, product or
    // gross mass, keeps Net_Command from showing the menu.
    bool ready = false;
    Guarded(Module, "Net_Mass", [&] {
        const int row = m_Grid->Selected_Row();
        if (!Has_Line(row)) {
            Refuse(QStringLiteral("Выберите строку продукта."));
            return;
        }
        const Dish_Line& line = m_Lines[row - 1];
        const QString name = m_Dish_Name ? m_Dish_Name() : QString();
        const QString prefix = QStringLiteral("Блюдо «%1», строка %2").arg(name, QString::number(row));
        bool whole = false;
        const qint64 code = line.Code.toLongLong(&whole);
        const std::optional<Product_Retention> retention = whole ? Load_Retention(code) : std::nullopt;
        if (!retention) {
            Refuse(prefix + QStringLiteral(": продукта с кодом «%1» нет в базе продуктов.").arg(line.Code));
            return;
        }
        const auto gross = Mass_Of_Text(line.Gross);
        // The net mass is a share of the gross one, so without a gross mass above zero there is
        // nothing to calculate from.
        if (!gross || *gross <= 0) {
            Refuse(prefix + QStringLiteral(" (%1): сначала укажите массу брутто.").arg(line.Full_Name));
            return;
        }
        m_Net_Menu->Clear_Items();
        m_Net_Items.clear();
        // The row is noted along with the menu, so the chosen item goes to the line the menu was
        // built for even if the selection has moved since.
        m_Net_Row = row;
        const int month = QDate::currentDate().month();
        for (int n = 1; n <= retention->Variants.size(); ++n) {
            const auto& [variant, percent] = retention->Variants[n - 1];
            // For a seasonal product the variants stand for months in order, so the 1-based number
            // n is also the month whose name is shown.
            const QString caption = retention->Seasonal ? Month_Name(n, true, false) : variant;
            // A percentage that is missing or zero is still listed but cannot be chosen, and it
            // gets no entry in m_Net_Items.
            const bool usable = percent && *percent > 0;
            const int item = m_Net_Menu->Add_Item(
                caption + QStringLiteral(" — ") + (percent ? Percent_Text(*percent) : QStringLiteral("не задана")),
                QStringLiteral("Сохранность продукта, %"), {}, 0, usable);
            if (usable)
                m_Net_Items.insert(item, *percent);
            // The item of the current month is marked as the default one; in May that is the fifth
            // variant.
            if (retention->Seasonal && n == month)
                m_Net_Menu->Menu()->setDefaultAction(m_Net_Menu->Item_Action(item));
        }
        ready = true;
    });
    return ready;
}

void clsRecipe_Lines::Net_Command()
{
    if (!Prepare_Net_Menu())
        return;
    const QRect cell = m_Grid->Cell_Rect(m_Net_Row, Col_Net);
    m_Net_Menu->Show_At(cell.bottomLeft());
}

void clsRecipe_Lines::Apply_Retention(int item)
{
    Guarded(Module, "cPNet_Click", [&] {
        // Checked again when the item is chosen, as the lines may have been replaced or removed
        // since the menu was prepared.
        if (!m_Net_Items.contains(item) || m_Net_Row < 1 || m_Net_Row > m_Lines.size())
            return;
        Dish_Line& line = m_Lines[m_Net_Row - 1];
        const auto gross = Mass_Of_Text(line.Gross);
        if (!gross)
            return;
        // Rounds to Net_Decimals places by way of whole thousandths: a gross of 33.3 at 65.75 % is
        // 21.89475, scaled to 21894.75, rounded to 21895 and stored as 21.895.
        const double scale = std::pow(10.0, Net_Decimals);
        line.Net = Shown_Mass(std::round(*gross * m_Net_Items.value(item) / 100 * scale) / scale);
        Show_Line(m_Net_Row);
        m_Grid->Select_Cell(m_Net_Row, Col_Net);
        emit Changed();
    });
}
