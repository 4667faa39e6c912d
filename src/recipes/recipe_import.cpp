#include "recipes/recipe_import.h"
#include "recipes/sheets/office_read.h"

#include "model/number_rules.h"
#include "recipes/dish_check.h"

#include <QHash>

#include <cmath>

namespace {

constexpr int Header_Search_Rows = 20;

// A number cell as text: whole numbers without a fraction, others with the point.
QString Text_Of(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty:
    case Sheet_Cell::Kind::Unevaluated: return {};
    case Sheet_Cell::Kind::Text: return cell.Text.trimmed();
    case Sheet_Cell::Kind::Number: return Stored_Mass(cell.Number);
    }
    return {};
}

// The words of a heading, in lower case.
QStringList Words_Of(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// Which field a header cell names, tried from the most particular words.
std::optional<Import_Field> Field_Named(const QString& text)
{
    const QString t = text.toLower().simplified();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(QStringLiteral("код блюда")) || t.contains(QStringLiteral("рецептур")))
        return Import_Field::Dish_Code;
    if (t.contains(QStringLiteral("код")))
        return Import_Field::Product_Code;
    if (t.contains(QStringLiteral("выход")))
        return Import_Field::Out;
    if (t.contains(QStringLiteral("брутто")))
        return Import_Field::Gross;
    if (t.contains(QStringLiteral("нетто")))
        return Import_Field::Net;
    if (t.contains(QStringLiteral("продукт")) || t.contains(QStringLiteral("сырь")))
        return Import_Field::Product_Name;
    if (t.contains(QStringLiteral("блюд")))
        return Import_Field::Dish;
    const QStringList words = Words_Of(t);
    if (!words.isEmpty() && (words.first() == u"ед" || words.first().startsWith(QStringLiteral("единиц"))))
        return Import_Field::Unit;
    return std::nullopt;
}

// The unit a mass heading names among its words ("Брутто, кг").
QString Heading_Unit(const QString& text)
{
    const QStringList words = Words_Of(text);
    for (qsizetype i = 1; i < words.size(); ++i)
        if (const auto unit = Unit_Named(words[i]))
            return *unit;
    return {};
}

QString Field_Quoted(Import_Field field) { return u'«' + Field_Caption(field) + u'»'; }

// A mass read, by the rules of typed masses: the rules' own words only for one out of their
// range (an import checks tens of thousands of masses, nearly all of them plain).
Number_Check Checked_Mass(double mass, Import_Field field)
{
    const Number_Range range = Range_Of(Number_Kind::Mass);
    if (std::isfinite(mass) && mass >= range.Min && mass <= range.Max)
        return {mass, QString()};
    return Check_Number(Number_Text(mass), Number_Kind::Mass, Field_Caption(field));
}

// Digits with at most one decimal separator between digits: a mass the rules take as it is,
// read without their pattern match.
bool Plain_Digits(const QString& text)
{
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
    return 0;
}

// A mass in the file's unit as a mass in the unit of the base; the doubt is raised when the
// two units do not measure alike.
double Converted(double mass, const QString& file_unit, const QString& base_unit, bool& doubt)
{
    doubt = false;
    if (file_unit.isEmpty())
        return mass;
    const double from = Scale_Of(file_unit);
    if (base_unit.isEmpty())
        return from > 0 ? mass * from : mass;
    const double to = Scale_Of(base_unit);
    if (from > 0 && to > 0)
        return mass * from / to;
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
        if (!mass)
            return;
        const double value = Converted(*mass, info.File_Unit, info.Unit, doubt);
        const Number_Check check = Checked_Mass(value, field);
        if (!check.Value && refusal.isEmpty())
            refusal = QStringLiteral("столбец ") + Column_Letters(layout[field]) + QStringLiteral(": ") + check.Refusal;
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
    dish.Problem.clear();
    dish.Open_Lines = 0;
    dish.Net_Above_Gross.clear();
    dish.Unit_Doubts.clear();
    Dish checked;
    checked.Name = dish.Recipe.Name;
    checked.Out = dish.Recipe.Out;
    checked.Code = dish.Recipe.Code;
    QList<int> rows, doubts;
    QString range_problem;
    for (int i = 0; i < dish.Lines.size(); ++i) {
        Import_Line& info = dish.Lines[i];
        Dish_Line& line = dish.Recipe.Lines[i];
        info.Skipped = false;
        bool open = false;
        QString placeholder;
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
                info.Unit = missing.Product_Unit;
                info.Match = Product_Match::Chosen;
                break;
            case Missing_Choice::Create:
                line.Short_Name = missing.Name;
                // The code comes with the product; any whole number stands for it in the check.
                placeholder = QStringLiteral("0");
                break;
            case Missing_Choice::Skip: info.Skipped = true; break;
            }
        }
        if (info.Skipped)
            continue;
        if (const QString refusal = Show_Masses(info, line, plan.Layout); !refusal.isEmpty() && range_problem.isEmpty())
            range_problem = QStringLiteral("Блюдо «%1», строка %2: ").arg(dish.Recipe.Name, QString::number(info.Row))
                            + refusal;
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
    dish.Problem = !dish.Read_Problem.isEmpty() ? dish.Read_Problem : range_problem;
    if (!dish.Problem.isEmpty() || dish.Open_Lines > 0)
        return;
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

}

QString Field_Caption(Import_Field field)
{
    switch (field) {
    case Import_Field::Dish: return QStringLiteral("Блюдо");
    case Import_Field::Out: return QStringLiteral("Выход");
    case Import_Field::Dish_Code: return QStringLiteral("Код блюда");
    case Import_Field::Product_Code: return QStringLiteral("Код продукта");
    case Import_Field::Product_Name: return QStringLiteral("Продукт");
    case Import_Field::Gross: return QStringLiteral("Брутто");
    case Import_Field::Net: return QStringLiteral("Нетто");
    case Import_Field::Unit: return QStringLiteral("Ед.");
    }
    return {};
}

std::optional<QString> Unit_Named(const QString& text)
{
    QString t = text.trimmed().toLower();
    while (t.endsWith(u'.'))
        t.chop(1);
    static const QHash<QString, QString> units = {
        {QStringLiteral("г"), QStringLiteral("г")},      {QStringLiteral("гр"), QStringLiteral("г")},
        {QStringLiteral("грамм"), QStringLiteral("г")},  {QStringLiteral("граммы"), QStringLiteral("г")},
        {QStringLiteral("граммов"), QStringLiteral("г")}, {QStringLiteral("кг"), QStringLiteral("кг")},
        {QStringLiteral("килограмм"), QStringLiteral("кг")}, {QStringLiteral("мл"), QStringLiteral("мл")},
        {QStringLiteral("л"), QStringLiteral("л")},      {QStringLiteral("литр"), QStringLiteral("л")},
        {QStringLiteral("литры"), QStringLiteral("л")},  {QStringLiteral("шт"), QStringLiteral("шт")},
        {QStringLiteral("штука"), QStringLiteral("шт")}, {QStringLiteral("штуки"), QStringLiteral("шт")},
        {QStringLiteral("штук"), QStringLiteral("шт")},
    };
    const auto found = units.constFind(t);
    if (found == units.constEnd())
        return std::nullopt;
    return *found;
}

QString Mass_Unit_Of(const QString& price_unit, double koef)
{
    const std::optional<QString> unit = Unit_Named(price_unit);
    if (!unit)
        return price_unit.trimmed();
    if (std::abs(koef - 0.001) < 1e-12) {
        if (*unit == u"кг")
            return QStringLiteral("г");
        if (*unit == u"л")
            return QStringLiteral("мл");
    }
    return *unit;
}

QString Missing_Product::Caption() const
{
    if (Name.isEmpty())
        return QStringLiteral("код ") + Code;
    return u'«' + Name + u'»' + (Code.isEmpty() ? QString() : QStringLiteral(" (код ") + Code + u')');
}

int Import_Dish::Skipped_Lines() const
{
    int count = 0;
    for (const Import_Line& line : Lines)
        count += line.Skipped ? 1 : 0;
    return count;
}

int Import_Plan::Count(Product_Match match) const
{
    int count = 0;
    for (const Import_Dish& dish : Dishes)
        for (const Import_Line& line : dish.Lines)
            count += line.Match == match && !line.Skipped ? 1 : 0;
    return count;
}

std::optional<Import_Layout> Header_Layout(const Sheet_Table& table)
{
    for (int r = 1; r <= std::min(table.Row_Count(), Header_Search_Rows); ++r) {
        Import_Layout layout;
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            if (cell.Type != Sheet_Cell::Kind::Text)
                continue;
            if (const auto field = Field_Named(cell.Text); field && layout[*field] == 0)
                layout[*field] = c;
        }
        if (layout[Import_Field::Dish] && layout[Import_Field::Gross] && layout[Import_Field::Net]) {
            layout.First_Row = r + 1;
            layout.Mass_Unit = Heading_Unit(table.Cell(r, layout[Import_Field::Gross]).Text);
            if (layout.Mass_Unit.isEmpty())
                layout.Mass_Unit = Heading_Unit(table.Cell(r, layout[Import_Field::Net]).Text);
            return layout;
        }
    }
    return std::nullopt;
}

Import_Layout Guess_Layout(const Sheet_Table& table)
{
    if (const auto layout = Header_Layout(table))
        return *layout;
    Import_Layout layout;
    for (int f = 0; f < Card_Field_Count; ++f)
        layout.Column[std::size_t(f)] = f + 1 <= table.Column_Count ? f + 1 : 0;
    return layout;
}

int Guess_Sheet(const QList<Sheet_Table>& book)
{
    for (int i = 0; i < book.size(); ++i)
        if (Header_Layout(book[i]))
            return i;
    return 0;
}

std::optional<QString> Layout_Error(const Import_Layout& layout, const Sheet_Table& table)
{
    if (table.Row_Count() == 0)
        return QStringLiteral("В файле нет ни одной заполненной строки.");
    for (const Import_Field field : {Import_Field::Dish, Import_Field::Out, Import_Field::Gross, Import_Field::Net})
        if (layout[field] == 0)
            return QStringLiteral("Не выбран столбец %1.").arg(Field_Quoted(field));
    if (layout[Import_Field::Product_Code] == 0 && layout[Import_Field::Product_Name] == 0)
        return QStringLiteral("Не выбран ни столбец «Код продукта», ни столбец «Продукт».");
    for (int f = 0; f < Import_Field_Count; ++f) {
        const int column = layout.Column[std::size_t(f)];
        if (column == 0)
            continue;
        for (int g = f + 1; g < Import_Field_Count; ++g)
            if (layout.Column[std::size_t(g)] == column)
                return QStringLiteral("Столбец %1 выбран и для %2, и для %3.")
                    .arg(Column_Letters(column), Field_Quoted(Import_Field(f)), Field_Quoted(Import_Field(g)));
        if (column > table.Column_Count)
            return QStringLiteral("В файле нет столбца %1: заполнены столбцы A–%2.")
                .arg(Column_Letters(column), Column_Letters(std::max(1, table.Column_Count)));
    }
    if (layout.First_Row < 1 || layout.First_Row > table.Row_Count())
        return QStringLiteral("В файле нет строк с рецептурами начиная со строки %1: заполнено строк %2.")
            .arg(QString::number(layout.First_Row), QString::number(table.Row_Count()));
    return std::nullopt;
}

bool Lines_Lack_Masses(const Sheet_Table& table, const Import_Layout& layout)
{
    const auto filled = [&](int row, Import_Field field) {
        return layout[field] != 0 && !table.Cell(row, layout[field]).Is_Empty();
    };
    for (int r = std::max(1, layout.First_Row); r <= table.Row_Count(); ++r)
        if ((filled(r, Import_Field::Product_Code) || filled(r, Import_Field::Product_Name))
            && (!filled(r, Import_Field::Gross) || !filled(r, Import_Field::Net)))
            return true;
    return false;
}

bool Read_Again_By_Office(const QString& path, const Sheet_Table& table, const Import_Layout& layout)
{
    return Formulas_Unread(path) && Lines_Lack_Masses(table, layout);
}

Import_Plan Plan_Import(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
                        const QStringList& stored_names, const Import_Memory& memory)
{
    QHash<qint64, int> by_code;
    QHash<QString, QList<int>> by_full_name, by_short_name;
    for (int i = 0; i < products.size(); ++i) {
        by_code.insert(products[i].Code, i);
        by_full_name[products[i].Full_Name.trimmed()] << i;
        by_short_name[products[i].Short_Name.trimmed()] << i;
    }
    QHash<QString, QString> stored;
    for (const QString& name : stored_names)
        stored.insert(name.toCaseFolded(), name);

    Import_Plan plan;
    plan.Layout = layout;
    QHash<QString, int> dish_of_name, missing_of_key;
    int current = -1;
    // The rows of a dish mostly repeat its name: the name of the row above is not looked up again.
    QString last_text;
    int last_dish = -1;
    const auto cell = [&](int r, Import_Field field) -> const Sheet_Cell& { return table.Cell(r, layout[field]); };

    for (int r = std::max(1, layout.First_Row); r <= table.Row_Count(); ++r) {
        bool blank = true;
        for (int f = 0; f < Import_Field_Count && blank; ++f)
            blank = layout.Column[std::size_t(f)] == 0 || table.Cell(r, layout.Column[std::size_t(f)]).Is_Empty();
        if (blank)
            continue;
        ++plan.Rows_Read;

        const Sheet_Cell& name_cell = cell(r, Import_Field::Dish);
        const bool same_name = last_dish >= 0 && name_cell.Type == Sheet_Cell::Kind::Text && name_cell.Text == last_text;
        const QString name = same_name ? QString() : Typed_Dish_Name(Text_Of(name_cell));
        if (same_name) {
            current = last_dish;
        } else if (!name.isEmpty()) {
            const QString folded = name.toCaseFolded();
            current = dish_of_name.value(folded, -1);
            if (current < 0) {
                current = int(plan.Dishes.size());
                dish_of_name.insert(folded, current);
                Import_Dish dish;
                dish.Recipe.Name = name;
                dish.First_Row = r;
                dish.Existing = stored.value(folded);
                plan.Dishes.append(dish);
            }
        } else if (current < 0) {
            plan.Stray_Rows << (name_cell.Type == Sheet_Cell::Kind::Unevaluated
                                    ? QStringLiteral("Строка %1: %2.")
                                          .arg(QString::number(r), Unevaluated_Refusal(r, layout[Import_Field::Dish]))
                                    : QStringLiteral("Строка %1: не указано блюдо.").arg(r));
            continue;
        }
        if (!name.isEmpty()) {
            last_text = name_cell.Text;
            last_dish = name_cell.Type == Sheet_Cell::Kind::Text ? current : -1;
        }
        Import_Dish& dish = plan.Dishes[current];
        const auto note = [&](const QString& problem) {
            if (dish.Read_Problem.isEmpty())
                dish.Read_Problem = QStringLiteral("Блюдо «%1», строка %2: ").arg(dish.Recipe.Name, QString::number(r)) + problem;
        };
        // A field's text; a formula without a stored value is refused by its cell.
        const auto text = [&](Import_Field field) -> QString {
            if (layout[field] == 0)
                return {};
            const Sheet_Cell& c = cell(r, field);
            if (c.Type == Sheet_Cell::Kind::Unevaluated)
                note(Unevaluated_Refusal(r, layout[field]) + u'.');
            return Text_Of(c);
        };

        // The dish's output and code come from the first row that gives them; another row may
        // repeat them but not differ.
        const auto dish_value = [&](Import_Field field, QString& value, int& from, const QString& what,
                                    const QString& other) {
            const QString read = text(field);
            if (read.isEmpty())
                return;
            if (value.isEmpty()) {
                value = read;
                from = r;
            } else if (read != value) {
                note(QStringLiteral("%1 «%2» не совпадает с %3 «%4» строки %5.")
                         .arg(what, read, other, value, QString::number(from)));
            }
        };
        dish_value(Import_Field::Out, dish.Recipe.Out, dish.Out_Row, QStringLiteral("выход"), QStringLiteral("выходом"));
        dish_value(Import_Field::Dish_Code, dish.Recipe.Code, dish.Code_Row, QStringLiteral("код блюда"),
                   QStringLiteral("кодом блюда"));

        const QString code_text = text(Import_Field::Product_Code);
        const QString product_name = text(Import_Field::Product_Name);
        Import_Line info;
        info.Row = r;
        Dish_Line line;
        // A mass by the rules of typed masses, in the file's unit.
        const auto mass = [&](Import_Field field, QString& shown, QString& written) -> std::optional<double> {
            const Sheet_Cell& c = cell(r, field);
            if (c.Type == Sheet_Cell::Kind::Unevaluated) {
                note(Unevaluated_Refusal(r, layout[field]) + u'.');
                return std::nullopt;
            }
            if (c.Is_Empty())
                return std::nullopt;
            const bool number = c.Type == Sheet_Cell::Kind::Number;
            const Number_Check check = number ? Checked_Mass(c.Number, field) : Checked_Mass_Text(c.Text.trimmed(), field);
            if (!check.Value) {
                note(QStringLiteral("столбец ") + Column_Letters(layout[field]) + QStringLiteral(": ") + check.Refusal);
                shown = number ? Number_Text(c.Number) : c.Text.trimmed();
            } else if (!number && Plain_Digits(c.Text)) {
                written = c.Text;
            }
            return check.Value;
        };
        info.Gross = mass(Import_Field::Gross, line.Gross, info.Gross_Written);
        info.Net = mass(Import_Field::Net, line.Net, info.Net_Written);
        if (code_text.isEmpty() && product_name.isEmpty() && !info.Gross && !info.Net && line.Gross.isEmpty()
            && line.Net.isEmpty())
            continue;
        info.File_Unit = layout.Mass_Unit;
        if (const QString unit_text = text(Import_Field::Unit); !unit_text.isEmpty()) {
            if (const auto unit = Unit_Named(unit_text))
                info.File_Unit = *unit;
            else
                note(QStringLiteral("столбец %1: единица «%2» не известна (допускаются г, кг, мл, л, шт).")
                         .arg(Column_Letters(layout[Import_Field::Unit]), unit_text));
        }

        int product = -1;
        bool ambiguous = false;
        if (const auto code = Code_Of_Text(code_text); code && by_code.contains(*code)) {
            product = by_code.value(*code);
            info.Match = Product_Match::By_Code;
        } else if (!product_name.isEmpty()) {
            const auto in = [&](const QHash<QString, QList<int>>& names) -> const QList<int>* {
                const auto found = names.constFind(product_name);
                return found == names.constEnd() ? nullptr : &*found;
            };
            const QList<int>* found = in(by_full_name);
            if (!found)
                found = in(by_short_name);
            if (found && found->size() == 1) {
                product = found->first();
                info.Match = Product_Match::By_Name;
            } else if (found && found->size() > 1) {
                ambiguous = true;
                note(QStringLiteral("наименование «%1» есть у нескольких продуктов.").arg(product_name));
            }
        }
        const QString key = product >= 0 ? QString() : product_name.isEmpty() ? code_text : product_name.toCaseFolded();
        if (product < 0 && !key.isEmpty() && !ambiguous) {
            if (const auto remembered = memory.Remembered.constFind(key);
                remembered != memory.Remembered.constEnd() && by_code.contains(*remembered)) {
                product = by_code.value(*remembered);
                info.Match = Product_Match::Remembered;
            }
        }
        if (product >= 0) {
            line.Code = QString::number(products[product].Code);
            line.Short_Name = products[product].Short_Name;
            line.Full_Name = products[product].Full_Name;
            info.Unit = memory.Units.value(products[product].Code);
        } else {
            line.Full_Name = product_name;
            if (key.isEmpty()) {
                note(QStringLiteral("не указан продукт."));
            } else if (!ambiguous) {
                int missing = missing_of_key.value(key, -1);
                if (missing < 0) {
                    missing = int(plan.Missing.size());
                    missing_of_key.insert(key, missing);
                    Missing_Product product;
                    product.Name = product_name;
                    product.Code = code_text;
                    product.Unit = info.File_Unit;
                    plan.Missing.append(product);
                }
                plan.Missing[missing].Lines.append({current, int(dish.Recipe.Lines.size())});
                info.Missing = missing;
            }
        }
        dish.Recipe.Lines.append(std::move(line));
        dish.Lines.append(std::move(info));
    }

    for (Import_Dish& dish : plan.Dishes)
        Check_Dish(dish, plan);
    return plan;
}

void Settle_Missing(Import_Plan& plan, int missing, Missing_Choice choice, const Product_Row& product,
                    const QString& unit)
{
    if (missing < 0 || missing >= plan.Missing.size())
        return;
    Missing_Product& m = plan.Missing[missing];
    m.Choice = choice;
    m.Product = choice == Missing_Choice::Product ? product : Product_Row();
    m.Product_Unit = choice == Missing_Choice::Product ? unit : QString();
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
        Dish recipe = dish.Recipe;
        recipe.Lines.clear();
        for (int i = 0; i < dish.Lines.size(); ++i) {
            const Import_Line& info = dish.Lines[i];
            if (info.Skipped)
                continue;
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

QList<int> Products_To_Create(const Import_Plan& plan)
{
    QList<int> created;
    for (int i = 0; i < plan.Missing.size(); ++i) {
        if (plan.Missing[i].Choice != Missing_Choice::Create)
            continue;
        for (const auto& [dish, line] : plan.Missing[i].Lines) {
            if (plan.Dishes[dish].Will_Add()) {
                created << i;
                break;
            }
        }
    }
    return created;
}
