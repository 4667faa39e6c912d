/*
 * Turns the rows of a sheet into a plan of dishes to import, and reworks that plan as products the
 * base lacks are settled. Plan_Import walks the rows once through clsPlanner, which gathers them
 * into dishes, reads masses and matches products; Check_Dish then derives what stands in the way
 * of a dish. Settle_Missing stores a choice and checks again the dishes it touches, and the last
 * three functions read the result. The plan is tied together by index: Lines and Recipe.Lines of a
 * dish run in parallel, and lines and missing products point at each other, so nothing may be
 * removed or reordered.
 */
#include "recipes/recipe_import.h"

#include "model/number_rules.h"
#include "recipes/dish_check.h"

#include <QHash>

#include <cmath>
#include <utility>

namespace {


// A mass read, by the rules of typed masses: the rules' own words only for one out of their
// range (an import checks tens of thousands of masses, nearly all of them plain).
Number_Check Checked_Mass(double mass, Import_Field field)
{
    const Number_Range range = Range_Of(Number_Kind::Mass);
    // Both bounds belong to the range, and a number inside it is returned as given, with an empty
    // refusal. A NaN or an infinity goes on to Check_Number as text, like a number out of range.
    if (std::isfinite(mass) && mass >= range.Min && mass <= range.Max)
        return {mass, QString()};
    return Check_Number(Number_Text(mass), Number_Kind::Mass, Field_Caption(field));
}

// Digits with at most one decimal separator between digits: a mass the rules take as it is,
// read without their pattern match.
bool Plain_Digits(const QString& text)
{
    // "12" and "12,5" pass; an empty text, ",5", "5,", "1.2.3", "-3" and a text with spaces do
    // not. A text that fails here is not refused yet: Checked_Mass_Text hands it to Check_Number.
    bool separator = false, digit_before = false, digit_after = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            (separator ? digit_after : digit_before) = true;
        } else if ((c == u',' || c == u'.') && !separator && digit_before) {
            separator = true;
        } else {
            return false;
        }
    }
    return digit_before && (!separator || digit_after);
}

// Takes the short way only when the text is plain and Mass_Of_Text reads it; otherwise
// Check_Number decides and words the refusal.
Number_Check Checked_Mass_Text(const QString& text, Import_Field field)
{
    if (Plain_Digits(text))
        if (const std::optional<double> mass = Mass_Of_Text(text))
            return Checked_Mass(*mass, field);
    return Check_Number(text, Number_Kind::Mass, Field_Caption(field));
}

// The units a mass may be given in: grams and millilitres make one scale (a kitchen weighs
// liquids as it measures them), pieces another.
double Scale_Of(const QString& unit)
{
    if (unit == u"г" || unit == u"мл")
        return 1;
    if (unit == u"кг" || unit == u"л")
        return 1000;
    // Zero marks a unit outside the common scale, pieces and an empty unit among them; Converted
    // tests for it before it divides.
    return 0;
}

// A mass in the file's unit as a mass in the unit of the base; the doubt is raised when the
// two units do not measure alike.
double Converted(double mass, const QString& file_unit, const QString& base_unit, bool& doubt)
{
    // Cleared at the start, since Check_Dish may run again after a choice that changed the unit of
    // the base.
    doubt = false;
    // Without a unit in the file the number is taken to be in the base's unit already, and no
    // doubt is raised.
    if (file_unit.isEmpty())
        return mass;
    const double from = Scale_Of(file_unit);
    // With no unit known for the product the mass goes to grams or millilitres: 0.5 кг becomes
    // 500. A unit off the scale leaves the number alone.
    if (base_unit.isEmpty())
        return from > 0 ? mass * from : mass;
    const double to = Scale_Of(base_unit);
    // Scales up before it scales down: 1500 г for a product kept in кг gives 1500 * 1 / 1000 =
    // 1.5.
    if (from > 0 && to > 0)
        return mass * from / to;
    // At least one unit is off the scale here. шт against шт is no doubt; г against шт keeps the
    // number unchanged and raises it.
    doubt = file_unit != base_unit;
    return mass;
}

// The masses of the line in the base's unit as the editor shows them; a refusal (naming the
// column) when a converted mass leaves the range of masses.
QString Show_Masses(Import_Line& info, Dish_Line& line, const Import_Layout& layout)
{
    QString refusal;
    bool gross_doubt = false, net_doubt = false;
    const auto show = [&](const std::optional<double>& mass, const QString& written, QString& text, Import_Field field,
                          bool& doubt) {
        // Without a number the line's text stays as it is, so a refused entry that Mass left there
        // remains visible.
        if (!mass)
            return;
        // Starts from the mass as read, never from the text shown, so repeated checks do not
        // convert a mass twice.
        const double value = Converted(*mass, info.File_Unit, info.Unit, doubt);
        const Number_Check check = Checked_Mass(value, field);
        // Gross is shown before net, so when both leave the range the refusal names the gross
        // column.
        if (!check.Value && refusal.isEmpty())
            refusal = QStringLiteral("столбец ") + Column_Letters(layout[field]) + QStringLiteral(": ") + check.Refusal;
        // The file's own writing, such as "0,50", survives while conversion leaves the number
        // equal; a changed number is written by Shown_Mass.
        text = value == *mass && !written.isEmpty() ? written : Shown_Mass(value);
    };
    show(info.Gross, info.Gross_Written, line.Gross, Import_Field::Gross, gross_doubt);
    show(info.Net, info.Net_Written, line.Net, Import_Field::Net, net_doubt);
    info.Unit_Doubt = gross_doubt || net_doubt;
    return refusal;
}

// The lines of the dish as the choices made leave them, and what can be said of it now.
void Check_Dish(Import_Dish& dish, const Import_Plan& plan)
{
    // Everything derived is reset, which lets the check run again after each choice. Read_Problem
    // is not touched: it comes from the sheet, and no choice can cure it.
    dish.Problem.clear();
    dish.Open_Lines = 0;
    dish.Net_Above_Gross.clear();
    dish.Unit_Doubts.clear();
    // A working copy with only the lines that count: skipped and open ones are left out, and the
    // dish in the plan keeps them all.
    Dish checked;
    checked.Name = dish.Recipe.Name;
    checked.Out = dish.Recipe.Out;
    checked.Code = dish.Recipe.Code;
    // rows runs in step with checked.Lines and leads from a line of the copy back to its sheet
    // row.
    QList<int> rows, doubts;
    QString range_problem;
    for (int i = 0; i < dish.Lines.size(); ++i) {
        Import_Line& info = dish.Lines[i];
        Dish_Line& line = dish.Recipe.Lines[i];
        info.Skipped = false;
        bool open = false;
        QString placeholder;
        // A line with a missing product is rebuilt from the choice on every check, so changing
        // Product to Skip or Create leaves no code, short name or unit of the earlier choice.
        if (info.Missing >= 0) {
            const Missing_Product& missing = plan.Missing[info.Missing];
            line.Code.clear();
            line.Short_Name.clear();
            line.Full_Name = missing.Name;
            info.Unit.clear();
            info.Match = Product_Match::None;
            switch (missing.Choice) {
            case Missing_Choice::Open: open = true; break;
            case Missing_Choice::Product:
                line.Code = QString::number(missing.Product.Code);
                line.Short_Name = missing.Product.Short_Name;
                line.Full_Name = missing.Product.Full_Name;
                // The chosen product's unit must be set before Show_Masses below, which converts
                // the masses into it.
                info.Unit = missing.Product_Unit;
                info.Match = Product_Match::Chosen;
                break;
            case Missing_Choice::Create:
                // The line itself keeps an empty code; only the copy to be checked gets the
                // placeholder.
                line.Short_Name = missing.Name;
                // The code comes with the product; any whole number stands for it in the check.
                placeholder = QStringLiteral("0");
                break;
            case Missing_Choice::Skip: info.Skipped = true; break;
            }
        }
        // A skipped line leaves before its masses are converted, so a mass that would leave the
        // range on conversion does not hold up the dish.
        if (info.Skipped)
            continue;
        // Show_Masses stands in the initializer, so it runs for every line that is not skipped,
        // even after a range problem was found: it also writes the texts and the unit doubt. Only
        // the first problem is kept.
        if (const QString refusal = Show_Masses(info, line, plan.Layout); !refusal.isEmpty() && range_problem.isEmpty())
            range_problem = QStringLiteral("Блюдо «%1», строка %2: ").arg(dish.Recipe.Name, QString::number(info.Row))
                            + refusal;
        // An open line has its masses shown already but takes no part in the checks until its
        // product is settled.
        if (open) {
            ++dish.Open_Lines;
            continue;
        }
        Dish_Line check = line;
        if (!placeholder.isEmpty())
            check.Code = placeholder;
        checked.Lines << check;
        rows << info.Row;
        if (info.Unit_Doubt)
            doubts << info.Row;
    }
    // What went wrong in reading comes before a mass out of range. With either, or with a line
    // still open, the remaining checks wait, and the lists of net above gross and of unit doubts
    // stay empty.
    dish.Problem = !dish.Read_Problem.isEmpty() ? dish.Read_Problem : range_problem;
    if (!dish.Problem.isEmpty() || dish.Open_Lines > 0)
        return;
    // Tells a dish whose lines were all skipped from one that had no lines in the sheet; the
    // latter goes on to First_Refusal.
    if (checked.Lines.isEmpty() && !dish.Lines.isEmpty()) {
        dish.Problem = QStringLiteral("Блюдо «%1»: все строки исключены.").arg(dish.Recipe.Name);
        return;
    }
    if (const auto refusal = First_Refusal(checked, QString(), {}, QString(), rows)) {
        dish.Problem = refusal->Text;
        return;
    }
    for (const int line : Net_Above_Gross(checked))
        dish.Net_Above_Gross << rows[line - 1];
    dish.Unit_Doubts = doubts;
}

// The plan of one sheet, row by row: each row joins the dish its name names (a row without a
// name, the dish above), and gives that dish its output and code, and a line.
class clsPlanner
{
public:
    // The table, layout, products and memory are held by reference and must outlive the planner.
    clsPlanner(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
               const QStringList& stored_names, const Import_Memory& memory)
        : m_Table(table), m_Layout(layout), m_Products(products), m_Memory(memory)
    {
        for (int i = 0; i < products.size(); ++i) {
            // Of two products with one code the later wins, whereas names keep a list of indexes,
            // so that Find_Product can tell a name shared by several products.
            m_By_Code.insert(products[i].Code, i);
            m_By_Full_Name[products[i].Full_Name.trimmed()] << i;
            m_By_Short_Name[products[i].Short_Name.trimmed()] << i;
        }
        // The key is case-folded and the value is the stored spelling, which ends up in Existing
        // and in Names_To_Replace.
        for (const QString& name : stored_names)
            m_Stored.insert(name.toCaseFolded(), name);
        m_Plan.Layout = layout;
    }

    Import_Plan Plan()
    {
        // Sheet rows count from 1, so a smaller First_Row is raised to it.
        for (int r = std::max(1, m_Layout.First_Row); r <= m_Table.Row_Count(); ++r) {
            if (Blank(r))
                continue;
            ++m_Plan.Rows_Read;
            // Must be set before the calls below: Cell, Note and the readers all take the row from
            // m_Row.
            m_Row = r;
            if (!Find_Dish())
                continue;
            // The reference holds for the rest of the pass, because only Find_Dish appends to
            // Dishes.
            Import_Dish& dish = m_Plan.Dishes[m_Current];
            Dish_Value(dish, Import_Field::Out, dish.Recipe.Out, dish.Out_Row, QStringLiteral("выход"),
                       QStringLiteral("выходом"));
            Dish_Value(dish, Import_Field::Dish_Code, dish.Recipe.Code, dish.Code_Row, QStringLiteral("код блюда"),
                       QStringLiteral("кодом блюда"));
            Read_Line(dish);
        }
        // Checked only after the last row, as a dish may gain lines or a read problem from rows
        // further down.
        for (Import_Dish& dish : m_Plan.Dishes)
            Check_Dish(dish, m_Plan);
        // Moves the plan out, so a planner can be used for one call only.
        return std::move(m_Plan);
    }

private:
    const Sheet_Cell& Cell(Import_Field field) const { return m_Table.Cell(m_Row, m_Layout[field]); }

    bool Blank(int r) const
    {
        // Only columns the layout assigns count (0 means none), so a row with text elsewhere is
        // still blank.
        for (int f = 0; f < Import_Field_Count; ++f)
            if (m_Layout.Column[std::size_t(f)] != 0 && !m_Table.Cell(r, m_Layout.Column[std::size_t(f)]).Is_Empty())
                return false;
        return true;
    }

    // Makes the dish of the row current, a new one for a name not met before; false for a row
    // before any dish (a stray row, noted).
    bool Find_Dish()
    {
        const Sheet_Cell& name_cell = Cell(Import_Field::Dish);
        // The rows of a dish mostly repeat its name: the name of the row above is not looked up
        // again.
        const bool same_name = m_Last_Dish >= 0 && name_cell.Type == Sheet_Cell::Kind::Text && name_cell.Text == m_Last_Text;
        // Left empty on the short way, which also keeps the update of the remembered name below
        // from running.
        const QString name = same_name ? QString() : Typed_Dish_Name(Cell_Text(name_cell));
        if (same_name) {
            m_Current = m_Last_Dish;
        } else if (!name.isEmpty()) {
            // Names that differ only in case are one dish, spelled as first met, and its rows need
            // not stand together.
            const QString folded = name.toCaseFolded();
            m_Current = m_Dish_Of_Name.value(folded, -1);
            if (m_Current < 0) {
                m_Current = int(m_Plan.Dishes.size());
                m_Dish_Of_Name.insert(folded, m_Current);
                Import_Dish dish;
                dish.Recipe.Name = name;
                dish.First_Row = m_Row;
                dish.Existing = m_Stored.value(folded);
                m_Plan.Dishes.append(dish);
            }
        } else if (m_Current < 0) {
            m_Plan.Stray_Rows << (name_cell.Type == Sheet_Cell::Kind::Unevaluated
                                      ? QStringLiteral("Строка %1: %2.")
                                            .arg(QString::number(m_Row), Unevaluated_Refusal(m_Row, m_Layout[Import_Field::Dish]))
                                      : QStringLiteral("Строка %1: не указано блюдо.").arg(m_Row));
            return false;
        }
        // A row without a name leaves the remembered one in place. A name from a cell that is not
        // text sets -1, since the comparison above works on text cells alone.
        if (!name.isEmpty()) {
            m_Last_Text = name_cell.Text;
            m_Last_Dish = name_cell.Type == Sheet_Cell::Kind::Text ? m_Current : -1;
        }
        return true;
    }

    void Note(Import_Dish& dish, const QString& problem) const
    {
        // Only the first problem of a dish is kept; later ones are dropped.
        if (dish.Read_Problem.isEmpty())
            dish.Read_Problem =
                QStringLiteral("Блюдо «%1», строка %2: ").arg(dish.Recipe.Name, QString::number(m_Row)) + problem;
    }

    // A field's text; a formula without a stored value is refused by its cell.
    QString Text(Import_Dish& dish, Import_Field field) const
    {
        if (m_Layout[field] == 0)
            return {};
        const Sheet_Cell& c = Cell(field);
        if (c.Type == Sheet_Cell::Kind::Unevaluated)
            Note(dish, Unevaluated_Refusal(m_Row, m_Layout[field]) + u'.');
        return Cell_Text(c);
    }

    // The dish's output and code come from the first row that gives them; another row may
    // repeat them but not differ.
    void Dish_Value(Import_Dish& dish, Import_Field field, QString& value, int& from, const QString& what,
                    const QString& other) const
    {
        // Values are compared as text, so "200" and "200,0" count as different. An empty cell
        // neither sets the value nor conflicts with it.
        const QString read = Text(dish, field);
        if (read.isEmpty())
            return;
        if (value.isEmpty()) {
            value = read;
            from = m_Row;
        } else if (read != value) {
            Note(dish, QStringLiteral("%1 «%2» не совпадает с %3 «%4» строки %5.")
                           .arg(what, read, other, value, QString::number(from)));
        }
    }

    // A mass by the rules of typed masses, in the file's unit.
    std::optional<double> Mass(Import_Dish& dish, Import_Field field, QString& shown, QString& written) const
    {
        const Sheet_Cell& c = Cell(field);
        if (c.Type == Sheet_Cell::Kind::Unevaluated) {
            Note(dish, Unevaluated_Refusal(m_Row, m_Layout[field]) + u'.');
            return std::nullopt;
        }
        // An empty cell and a refused one both return nothing; they differ in that a refusal
        // leaves a note and fills shown.
        if (c.Is_Empty())
            return std::nullopt;
        const bool number = c.Type == Sheet_Cell::Kind::Number;
        const Number_Check check = number ? Checked_Mass(c.Number, field) : Checked_Mass_Text(c.Text.trimmed(), field);
        if (!check.Value) {
            Note(dish, QStringLiteral("столбец ") + Column_Letters(m_Layout[field]) + QStringLiteral(": ") + check.Refusal);
            // The refused entry is kept as text, which also stops Read_Line from taking the row
            // for one without a line.
            shown = number ? Number_Text(c.Number) : c.Text.trimmed();
        } else if (!number && Plain_Digits(c.Text)) {
            // Tested untrimmed: a text with spaces around it is read as a mass, but its writing is
            // not kept.
            written = c.Text;
        }
        return check.Value;
    }

    void Read_Line(Import_Dish& dish)
    {
        const QString code_text = Text(dish, Import_Field::Product_Code);
        const QString product_name = Text(dish, Import_Field::Product_Name);
        Import_Line info;
        info.Row = m_Row;
        Dish_Line line;
        info.Gross = Mass(dish, Import_Field::Gross, line.Gross, info.Gross_Written);
        info.Net = Mass(dish, Import_Field::Net, line.Net, info.Net_Written);
        // A row that gives only the dish's name, output or code adds no line.
        if (code_text.isEmpty() && product_name.isEmpty() && !info.Gross && !info.Net && line.Gross.isEmpty()
            && line.Net.isEmpty())
            return;
        // The layout's unit serves until the row's own unit cell overrides it; an unknown unit is
        // noted and leaves it in force.
        info.File_Unit = m_Layout.Mass_Unit;
        if (const QString unit_text = Text(dish, Import_Field::Unit); !unit_text.isEmpty()) {
            if (const auto unit = Unit_Named(unit_text))
                info.File_Unit = *unit;
            else
                Note(dish, QStringLiteral("столбец %1: единица «%2» не известна (допускаются г, кг, мл, л, шт).")
                               .arg(Column_Letters(m_Layout[Import_Field::Unit]), unit_text));
        }
        bool ambiguous = false;
        const int product = Find_Product(dish, code_text, product_name, info, ambiguous);
        if (product >= 0) {
            line.Code = QString::number(m_Products[product].Code);
            line.Short_Name = m_Products[product].Short_Name;
            line.Full_Name = m_Products[product].Full_Name;
            info.Unit = m_Memory.Units.value(m_Products[product].Code);
        } else {
            line.Full_Name = product_name;
            const QString key = Missing_Key(code_text, product_name);
            // A line without a code and a name cannot be settled by a choice, so it becomes a read
            // problem. An ambiguous name was noted by Find_Product and gets no entry among the
            // missing either.
            if (key.isEmpty())
                Note(dish, QStringLiteral("не указан продукт."));
            else if (!ambiguous)
                info.Missing = Missing_Of(key, code_text, product_name, info.File_Unit, int(dish.Recipe.Lines.size()));
        }
        // Both lists grow together; Check_Dish and Dishes_To_Add use one index for the two.
        dish.Recipe.Lines.append(std::move(line));
        dish.Lines.append(std::move(info));
    }

    static QString Missing_Key(const QString& code_text, const QString& product_name)
    {
        // The name decides when there is one, so "Соль" with a code and "соль" without share one
        // entry. Remembered choices are looked up by the same key.
        return product_name.isEmpty() ? code_text : product_name.toCaseFolded();
    }

    // The product of the line: by its code, else by its full or short name (one product only),
    // else as the user chose it for that name before; -1 when none.
    int Find_Product(Import_Dish& dish, const QString& code_text, const QString& product_name, Import_Line& info,
                     bool& ambiguous) const
    {
        // A known code wins whatever name stands beside it; a code the base lacks lets the name
        // decide.
        if (const auto code = Code_Of_Text(code_text); code && m_By_Code.contains(*code)) {
            info.Match = Product_Match::By_Code;
            return m_By_Code.value(*code);
        }
        if (!product_name.isEmpty()) {
            const auto in = [&](const QHash<QString, QList<int>>& names) -> const QList<int>* {
                const auto found = names.constFind(product_name);
                return found == names.constEnd() ? nullptr : &*found;
            };
            // Short names are tried only when no full name matches. Two products with the same
            // full name are therefore ambiguous even if one product alone has it as a short name.
            const QList<int>* found = in(m_By_Full_Name);
            if (!found)
                found = in(m_By_Short_Name);
            if (found && found->size() == 1) {
                info.Match = Product_Match::By_Name;
                return found->first();
            }
            if (found && found->size() > 1) {
                ambiguous = true;
                Note(dish, QStringLiteral("наименование «%1» есть у нескольких продуктов.").arg(product_name));
                return -1;
            }
        }
        const QString key = Missing_Key(code_text, product_name);
        if (key.isEmpty())
            return -1;
        // A remembered code counts only while a product with it is still in the list.
        if (const auto remembered = m_Memory.Remembered.constFind(key);
            remembered != m_Memory.Remembered.constEnd() && m_By_Code.contains(*remembered)) {
            info.Match = Product_Match::Remembered;
            return m_By_Code.value(*remembered);
        }
        return -1;
    }

    // The product the base lacks, listed once for every line that names it.
    int Missing_Of(const QString& key, const QString& code_text, const QString& product_name, const QString& unit,
                   int line)
    {
        // Name, code and unit of the entry are those of the first line that needed it; later lines
        // only add their place.
        int missing = m_Missing_Of_Key.value(key, -1);
        if (missing < 0) {
            missing = int(m_Plan.Missing.size());
            m_Missing_Of_Key.insert(key, missing);
            Missing_Product product;
            product.Name = product_name;
            product.Code = code_text;
            product.Unit = unit;
            m_Plan.Missing.append(product);
        }
        m_Plan.Missing[missing].Lines.append({m_Current, line});
        return missing;
    }

    const Sheet_Table& m_Table;
    const Import_Layout& m_Layout;
    const QList<Product_Row>& m_Products;
    const Import_Memory& m_Memory;
    QHash<qint64, int> m_By_Code;
    QHash<QString, QList<int>> m_By_Full_Name, m_By_Short_Name;
    QHash<QString, QString> m_Stored;
    Import_Plan m_Plan;
    QHash<QString, int> m_Dish_Of_Name, m_Missing_Of_Key;
    int m_Row = 0;
    int m_Current = -1;
    QString m_Last_Text;
    int m_Last_Dish = -1;
};

}

Import_Plan Plan_Import(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
                        const QStringList& stored_names, const Import_Memory& memory)
{
    return clsPlanner(table, layout, products, stored_names, memory).Plan();
}

void Settle_Missing(Import_Plan& plan, int missing, Missing_Choice choice, const Product_Row& product,
                    const QString& unit)
{
    // An index outside the list is ignored and the plan stays as it was.
    if (missing < 0 || missing >= plan.Missing.size())
        return;
    Missing_Product& m = plan.Missing[missing];
    // The choice is stored first, because Check_Dish reads it back from the plan.
    m.Choice = choice;
    // The product and unit passed in matter only for the choice Product; any other choice wipes
    // those of an earlier one.
    m.Product = choice == Missing_Choice::Product ? product : Product_Row();
    m.Product_Unit = choice == Missing_Choice::Product ? unit : QString();
    // A dish that names the product on several lines is checked once.
    QList<int> dishes;
    for (const auto& [dish, line] : m.Lines)
        if (!dishes.contains(dish))
            dishes << dish;
    for (const int dish : dishes)
        Check_Dish(plan.Dishes[dish], plan);
}

QList<Dish> Dishes_To_Add(const Import_Plan& plan)
{
    QList<Dish> dishes;
    for (const Import_Dish& dish : plan.Dishes) {
        if (!dish.Will_Add())
            continue;
        // Works on a copy, so the skipped lines stay in the plan and the choice can still be
        // changed.
        Dish recipe = dish.Recipe;
        recipe.Lines.clear();
        for (int i = 0; i < dish.Lines.size(); ++i) {
            const Import_Line& info = dish.Lines[i];
            if (info.Skipped)
                continue;
            // Lines of products yet to be created leave here with an empty code.
            recipe.Lines << dish.Recipe.Lines[i];
        }
        dishes << recipe;
    }
    return dishes;
}

QStringList Names_To_Replace(const Import_Plan& plan)
{
    QStringList names;
    for (const Import_Dish& dish : plan.Dishes)
        if (dish.Will_Add() && !dish.Existing.isEmpty())
            names << dish.Existing;
    return names;
}

// Gives indexes into plan.Missing, not codes, in rising order.
QList<int> Products_To_Create(const Import_Plan& plan)
{
    QList<int> created;
    for (int i = 0; i < plan.Missing.size(); ++i) {
        if (plan.Missing[i].Choice != Missing_Choice::Create)
            continue;
        for (const auto& [dish, line] : plan.Missing[i].Lines) {
            // One dish that will be added is enough; a product needed only by dishes left out is
            // not listed, and the break keeps an index from appearing twice.
            if (plan.Dishes[dish].Will_Add()) {
                created << i;
                break;
            }
        }
    }
    return created;
}
