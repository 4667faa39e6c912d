/*
 * Turns a table of spreadsheet cells into dishes ready to be stored, without touching the
 * database. Guess_Layout proposes which column holds which field, Layout_Error checks the choice,
 * and Plan_Import groups the rows into dishes and matches their products. Problems in the data are
 * collected as text in the plan rather than thrown. Dishes_To_Add and Names_To_Replace then draw
 * from the plan the two lists that Store_Dishes takes. Rows and columns count from 1, and column 0
 * means that a field has no column.
 */
#include "recipes/recipe_import.h"

#include "recipes/dish_check.h"

#include <QHash>

#include <cmath>

namespace {

// Leaves room for titles above the header; a header further down is not found.
constexpr int Header_Search_Rows = 20;

// A number cell as text: whole numbers without a fraction, others with the point.
QString Text_Of(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty: return {};
    case Sheet_Cell::Kind::Text: return cell.Text.trimmed();
    case Sheet_Cell::Kind::Number: return Stored_Mass(cell.Number);
    }
    return {};
}

// A mass as the editor shows it, so that Read_Mass takes it whatever the cell held.
QString Mass_Of(const Sheet_Cell& cell)
{
    return cell.Type == Sheet_Cell::Kind::Number ? Shown_Mass(cell.Number) : Text_Of(cell);
}

// Which field a header cell names, tried from the most particular words.
std::optional<Import_Field> Field_Named(const QString& text)
{
    // Folding case and collapsing whitespace lets a caption broken over two lines still match.
    const QString t = text.toLower().simplified();
    if (t.isEmpty())
        return std::nullopt;
    // The order of the tests decides: "код блюда" also contains "код" and "блюд", "код продукта"
    // also contains "продукт", and "выход блюда" also contains "блюд". Moving a general word up
    // would assign such headers to the wrong field.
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
    return std::nullopt;
}

QString Field_Quoted(Import_Field field) { return u'«' + Field_Caption(field) + u'»'; }

}

// The export writes these captions as its header, so Field_Named must keep mapping each of them
// back to its own field.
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
    }
    return {};
}

// Counts product lines, not dishes, since Matches has one entry per line.
int Import_Plan::Count(Product_Match match) const
{
    int count = 0;
    for (const Import_Dish& dish : Dishes)
        count += int(dish.Matches.count(match));
    return count;
}

Import_Layout Guess_Layout(const Sheet_Table& table)
{
    // Each row starts with a fresh layout, so fields found in different rows are never combined. A
    // title such as "Рецептуры блюд" yields only the dish code and is passed over.
    for (int r = 1; r <= std::min(table.Row_Count(), Header_Search_Rows); ++r) {
        Import_Layout layout;
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            if (cell.Type != Sheet_Cell::Kind::Text)
                continue;
            // The leftmost column wins when two headers name the same field.
            if (const auto field = Field_Named(cell.Text); field && layout[*field] == 0)
                layout[*field] = c;
        }
        // These three are enough to recognise a header; the other fields may stay at 0 for the
        // user to choose.
        if (layout[Import_Field::Dish] && layout[Import_Field::Gross] && layout[Import_Field::Net]) {
            layout.First_Row = r + 1;
            return layout;
        }
    }
    // Without a header the fields are laid on the columns in enum order, the order the export
    // uses. A table of five columns gives the first five fields columns 1 to 5 and the last two 0.
    Import_Layout layout;
    for (int f = 0; f < Import_Field_Count; ++f)
        layout.Column[std::size_t(f)] = f + 1 <= table.Column_Count ? f + 1 : 0;
    return layout;
}

// Returns the first problem found, or nothing when the layout can be used. The dish code may be
// left out, and one of the two product columns is enough.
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
        // Looking only at later fields reports each clash once; fields without a column were
        // skipped above, so several zeros do not clash.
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
            .arg(layout.First_Row)
            .arg(table.Row_Count());
    return std::nullopt;
}

// Expects a layout that Layout_Error accepts: the dish, output, gross and net columns are read
// without a test for 0. One pass over the rows builds the dishes in order of first appearance, and
// a second checks each finished dish.
Import_Plan Plan_Import(const Sheet_Table& table, const Import_Layout& layout, const QList<Product_Row>& products,
                        const QStringList& stored_names)
{
    // The maps hold indexes into `products`. A name keeps all its products so that an ambiguous
    // one can be noticed, while for a repeated code the last product counts.
    QHash<qint64, int> by_code;
    QHash<QString, QList<int>> by_full_name, by_short_name;
    for (int i = 0; i < products.size(); ++i) {
        by_code.insert(products[i].Code, i);
        by_full_name[products[i].Full_Name.trimmed()] << i;
        by_short_name[products[i].Short_Name.trimmed()] << i;
    }
    // Looked up by the folded name, but the value keeps the stored spelling, which Store_Dishes
    // needs to find the rows to remove.
    QHash<QString, QString> stored;
    for (const QString& name : stored_names)
        stored.insert(name.toCaseFolded(), name);

    Import_Plan plan;
    QHash<QString, int> dish_of_name;
    int current = -1;
    // The rows of a dish mostly repeat its name: the name of the row above is not looked up again.
    QString last_text;
    int last_dish = -1;
    const auto cell = [&](int r, Import_Field field) -> const Sheet_Cell& { return table.Cell(r, layout[field]); };

    for (int r = std::max(1, layout.First_Row); r <= table.Row_Count(); ++r) {
        // Only chosen columns count, so a remark in another column does not make a row. A blank
        // row does not end the dish either: a nameless row after it still continues the dish
        // above.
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
            // A name that returns further down adds its lines to the dish already begun, and
            // "БОРЩ" joins "Борщ" under the spelling that came first.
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
            // A nameless row belongs to the dish above; before the first dish there is none, so
            // the row is only reported.
            plan.Stray_Rows << QStringLiteral("Строка %1: не указано блюдо.").arg(r);
            continue;
        }
        if (!name.isEmpty()) {
            last_text = name_cell.Text;
            // Only text cells take the shortcut. After a number cell it is switched off, and the
            // next name is looked up in full.
            last_dish = name_cell.Type == Sheet_Cell::Kind::Text ? current : -1;
        }
        // Valid for this row only, since appending a dish may move the list's elements.
        Import_Dish& dish = plan.Dishes[current];
        const auto note = [&](const QString& problem) {
            // Only the first problem of a dish is kept, so later notes never overwrite its cause.
            if (dish.Problem.isEmpty())
                dish.Problem = QStringLiteral("Блюдо «%1», строка %2: ").arg(dish.Recipe.Name).arg(r) + problem;
        };

        // The dish's output and code come from the first row that gives them; another row may
        // repeat them but not differ.
        const auto dish_value = [&](Import_Field field, QString& value, int& from, const char* what) {
            const QString text = Text_Of(cell(r, field));
            if (text.isEmpty())
                return;
            // The values are compared as text with the first one given. With "250" in row 2,
            // nothing in row 3 and "200" in row 4, row 4 is reported against row 2.
            if (value.isEmpty()) {
                value = text;
                from = r;
            } else if (text != value) {
                note(QStringLiteral("%1 «%2» не совпадает с %3 «%4» строки %5.")
                         .arg(QString::fromUtf8(what), text,
                              field == Import_Field::Out ? QStringLiteral("выходом") : QStringLiteral("кодом блюда"),
                              value)
                         .arg(from));
            }
        };
        dish_value(Import_Field::Out, dish.Recipe.Out, dish.Out_Row, "выход");
        if (layout[Import_Field::Dish_Code])
            dish_value(Import_Field::Dish_Code, dish.Recipe.Code, dish.Code_Row, "код блюда");

        const QString code_text = layout[Import_Field::Product_Code] ? Text_Of(cell(r, Import_Field::Product_Code)) : QString();
        const QString product_name =
            layout[Import_Field::Product_Name] ? Text_Of(cell(r, Import_Field::Product_Name)) : QString();
        const QString gross = Mass_Of(cell(r, Import_Field::Gross));
        const QString net = Mass_Of(cell(r, Import_Field::Net));
        // A row with only the dish's own values adds no line; this is how an exported dish without
        // lines comes back.
        if (code_text.isEmpty() && product_name.isEmpty() && gross.isEmpty() && net.isEmpty())
            continue;

        Dish_Line line;
        line.Gross = gross;
        line.Net = net;
        Product_Match match = Product_Match::None;
        int product = -1;
        // A known code decides even if the name beside it differs; an unknown or unreadable one
        // falls through to the name. Short names are tried only when no full name matches.
        if (const auto code = Code_Of_Text(code_text); code && by_code.contains(*code)) {
            product = by_code.value(*code);
            match = Product_Match::By_Code;
        } else if (!product_name.isEmpty()) {
            QList<int> found = by_full_name.value(product_name);
            if (found.isEmpty())
                found = by_short_name.value(product_name);
            if (found.size() == 1) {
                product = found.first();
                match = Product_Match::By_Name;
            } else if (found.size() > 1) {
                // The product stays unset here, so the "not found" note below is also reached, but
                // this earlier one is kept.
                note(QStringLiteral("наименование «%1» есть у нескольких продуктов.").arg(product_name));
            }
        }
        if (product >= 0) {
            // The product base's own code and names replace what the file held.
            line.Code = QString::number(products[product].Code);
            line.Short_Name = products[product].Short_Name;
            line.Full_Name = products[product].Full_Name;
        } else {
            line.Full_Name = product_name;
            QString what = product_name.isEmpty() ? QStringLiteral("продукт") : QStringLiteral("продукт «%1»").arg(product_name);
            if (!code_text.isEmpty())
                what += QStringLiteral(" с кодом «%1»").arg(code_text);
            if (code_text.isEmpty() && product_name.isEmpty())
                note(QStringLiteral("не указан продукт."));
            else
                note(what + QStringLiteral(" не найден в базе продуктов."));
        }
        // Lines, Rows and Matches grow together, so equal indexes mean the same product line.
        // Anything that adds or skips a line must keep them in step.
        dish.Recipe.Lines.append(line);
        dish.Rows << r;
        dish.Matches << match;
    }

    for (Import_Dish& dish : plan.Dishes) {
        // Runs after all rows are read because a dish's lines may be scattered over the sheet. A
        // dish with a problem from the row pass keeps that one.
        if (dish.Problem.isEmpty())
            if (const auto refusal = First_Refusal(dish.Recipe, QString(), {}, QString(), dish.Rows))
                dish.Problem = refusal->Text;
        if (dish.Problem.isEmpty())
            for (const int line : Net_Above_Gross(dish.Recipe))
                dish.Net_Above_Gross << dish.Rows[line - 1];
    }
    return plan;
}

QList<Dish> Dishes_To_Add(const Import_Plan& plan)
{
    QList<Dish> dishes;
    for (const Import_Dish& dish : plan.Dishes)
        if (dish.Will_Add())
            dishes << dish.Recipe;
    return dishes;
}

// Filters by Will_Add exactly as Dishes_To_Add does, so a stored dish is listed for removal only
// when its replacement is added. For "борщ" in the file over a stored "Борщ" it returns "Борщ".
QStringList Names_To_Replace(const Import_Plan& plan)
{
    QStringList names;
    for (const Import_Dish& dish : plan.Dishes)
        if (dish.Will_Add() && !dish.Existing.isEmpty())
            names << dish.Existing;
    return names;
}
