/*
 * Works out which column of a sheet holds which field of a dish, and checks that choice.
 * Header_Layout looks for a row of known headings, and both Guess_Sheet and Guess_Layout build on
 * it: the first to pick a sheet, the second to fall back on a fixed column order. Layout_Error
 * then tells whether the layout, guessed or changed, can be read. Columns and rows are 1-based
 * throughout, and column 0 means that the field has none. The rest turns cells, headings and units
 * into the forms the import compares, and counts the lines of a plan.
 */
#include "recipes/recipe_import.h"
#include "recipes/sheets/office_read.h"

#include "model/number_rules.h"
#include "recipes/dish_check.h"

#include <QHash>

#include <cmath>

namespace {

constexpr int Header_Search_Rows = 20;


// Which field a header cell names, tried from the most particular words.
std::optional<Import_Field> Field_Named(const QString& text)
{
    // simplified() also turns a line break inside a heading into one blank, so "Код", break,
    // "блюда" still matches "код блюда".
    const QString t = text.toLower().simplified();
    if (t.isEmpty())
        return std::nullopt;
    // The order of the tests decides: "Код блюда" also contains "код" and "блюд", and "Код
    // продукта" contains "продукт". Tested later, the first would be taken for a product code and
    // the second for a product name.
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
    // The unit is looked for as a whole first word, because the two letters "ед" also occur inside
    // other words. "Ед. изм." gives the words "ед" and "изм" and is accepted.
    const QStringList words = Heading_Words(t);
    if (!words.isEmpty() && (words.first() == u"ед" || words.first().startsWith(QStringLiteral("единиц"))))
        return Import_Field::Unit;
    return std::nullopt;
}

// The unit a mass heading names among its words ("Брутто, кг").
QString Heading_Unit(const QString& text)
{
    const QStringList words = Heading_Words(text);
    // The search starts at the second word, as the first one names the mass: "Брутто, кг" gives
    // "брутто" and "кг", and "кг" is returned.
    for (qsizetype i = 1; i < words.size(); ++i)
        if (const auto unit = Unit_Named(words[i]))
            return *unit;
    return {};
}

QString Field_Quoted(Import_Field field) { return u'«' + Field_Caption(field) + u'»'; }

}

QString Cell_Text(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty:
    case Sheet_Cell::Kind::Unevaluated: return {};
    case Sheet_Cell::Kind::Text: return cell.Text.trimmed();
    // A numeric cell gets the same written form whether it holds a code or a mass.
    case Sheet_Cell::Kind::Number: return Stored_Mass(cell.Number);
    }
    return {};
}

QStringList Heading_Words(const QString& text)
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
    // A word is stored when a separator follows it, so one that ends the text is still waiting
    // here: in "Брутто, кг" the comma stores "брутто" and this stores "кг".
    if (!word.isEmpty())
        words << word;
    return words;
}

QString Field_Caption(Import_Field field)
{
    // The export writes these captions as its header row, and Field_Named has to recognise each of
    // them there. A caption changed here must still lead to its own field by the tests of that
    // function.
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
    // Dots are dropped from the end, so that "шт." and "гр." are found as "шт" and "гр"; a dot
    // inside the text stays and makes the unit unknown.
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
    // A unit that is not in the table is handed back as written, without the blanks at its ends.
    if (!unit)
        return price_unit.trimmed();
    // The factor is a floating-point number, hence the tolerance. Units other than "кг" and "л"
    // have no smaller form here, so "шт" with 0.001 stays "шт".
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
    // Skipped lines are left out, so the counts for the different matches add up to the lines
    // still in use.
    for (const Import_Dish& dish : Dishes)
        for (const Import_Line& line : dish.Lines)
            count += line.Match == match && !line.Skipped ? 1 : 0;
    return count;
}

std::optional<Import_Layout> Header_Layout(const Sheet_Table& table)
{
    for (int r = 1; r <= std::min(table.Row_Count(), Header_Search_Rows); ++r) {
        // A new layout for each row keeps words from a title row from mixing with the headings
        // below it.
        Import_Layout layout;
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            if (cell.Type != Sheet_Cell::Kind::Text)
                continue;
            // The first column that names a field keeps it; a second "Брутто" further right is
            // ignored.
            if (const auto field = Field_Named(cell.Text); field && layout[*field] == 0)
                layout[*field] = c;
        }
        // The output column is not required here, though Layout_Error insists on it: a header
        // without it is still found, and the user is told what to choose.
        if (layout[Import_Field::Dish] && layout[Import_Field::Gross] && layout[Import_Field::Net]) {
            layout.First_Row = r + 1;
            // The unit in the gross heading comes first; the net heading is asked only when that
            // one names none.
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
    // Columns are handed out in the order of Import_Field. A sheet of 5 columns gets fields up to
    // the product name, and both masses stay 0, which Layout_Error reports. The unit is left at 0
    // in any case.
    for (int f = 0; f < Card_Field_Count; ++f)
        layout.Column[std::size_t(f)] = f + 1 <= table.Column_Count ? f + 1 : 0;
    return layout;
}

int Guess_Sheet(const QList<Sheet_Table>& book)
{
    for (int i = 0; i < book.size(); ++i)
        if (Header_Layout(book[i]))
            return i;
    // Also the answer for an empty book, so a caller has to check that there is a sheet before
    // using the index.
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
    // The captions stand in the order of layout.Column, so that an index into one list fits the
    // other.
    QStringList fields;
    for (int f = 0; f < Import_Field_Count; ++f)
        fields << Field_Quoted(Import_Field(f));
    if (auto error = Columns_Error({layout.Column.begin(), layout.Column.end()}, fields, layout.First_Row, table,
                                   QStringLiteral("рецептурами")))
        return error;
    return std::nullopt;
}

bool Read_Again_By_Office(const QString& path, const Sheet_Table& table, const Import_Layout& layout)
{
    // The full column list is followed by the two columns that identify a product and the two that
    // hold its masses.
    return Needs_Office_Read(path, table, layout.First_Row, {layout.Column.begin(), layout.Column.end()},
                             {layout[Import_Field::Product_Code], layout[Import_Field::Product_Name]},
                             {layout[Import_Field::Gross], layout[Import_Field::Net]});
}

