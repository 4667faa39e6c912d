/*
 * Finds the columns of a price list by classifying each text cell in the first rows of a sheet;
 * the first row that yields both a name and a price column is the header. The guess of the sheet
 * and the guess of its columns rest on the same search, so they agree on what a header is. Rows
 * and columns count from 1, and a column number of 0 means that the field has not been found or
 * chosen. Price_Layout_Error checks a layout against its sheet and returns the first problem as
 * text, or nothing.
 */
#include "price_lists/price_list.h"

#include "recipes/recipe_import.h"
#include "recipes/sheets/office_read.h"

// The columns of a price list: found by the headings of a header row, checked, and whether the
// sheet must be read again through the office.

namespace {

constexpr int Header_Search_Rows = 20;

struct Heading
{
    Price_Field Field;
    bool With_Vat = false;
};

// Which field a header cell names, tried from the most particular words.
std::optional<Heading> Heading_Of(const QString& text)
{
    QString t = text.toLower().simplified();
    t.replace(u'ё', u'е');
    if (t.isEmpty())
        return std::nullopt;
    const QStringList words = Heading_Words(t);
    // The order of the tests settles headings that fit several fields: "Цена товара" is a price
    // although it contains "товар", and "Код товара" is an article, not a name. "Цена без НДС"
    // holds the word "ндс" too, hence the separate test for "без ндс".
    if (t.contains(QStringLiteral("цена")) || t.contains(QStringLiteral("стоимость"))) {
        const bool without = t.contains(QStringLiteral("без ндс"));
        return Heading{Price_Field::Price, !without && words.contains(QStringLiteral("ндс"))};
    }
    // An amount column has to be dropped before the VAT test, or "Сумма НДС" would be taken for
    // the VAT column.
    if (t.contains(QStringLiteral("сумма")))
        return std::nullopt;
    if (words.contains(QStringLiteral("ндс")))
        return Heading{Price_Field::Vat};
    if (t.contains(QStringLiteral("артикул")) || (!words.isEmpty() && words.first() == u"код"))
        return Heading{Price_Field::Article};
    if (!words.isEmpty() && (words.first() == u"ед" || words.first().startsWith(QStringLiteral("единиц"))))
        return Heading{Price_Field::Unit};
    for (const char* name : {"наименование", "товар", "продукт", "номенклатура"})
        if (t.contains(QString::fromUtf8(name)))
            return Heading{Price_Field::Name};
    return std::nullopt;
}

QString Field_Quoted(Price_Field field) { return u'«' + Price_Field_Caption(field) + u'»'; }

}

QString Price_Field_Caption(Price_Field field)
{
    switch (field) {
    case Price_Field::Name: return QStringLiteral("Наименование");
    case Price_Field::Article: return QStringLiteral("Артикул");
    case Price_Field::Unit: return QStringLiteral("Ед.");
    case Price_Field::Price: return QStringLiteral("Цена");
    case Price_Field::Vat: return QStringLiteral("НДС");
    }
    return {};
}

std::optional<Price_Layout> Price_Header_Layout(const Sheet_Table& table)
{
    for (int r = 1; r <= std::min(table.Row_Count(), Header_Search_Rows); ++r) {
        // Each row starts with an empty layout: a row with only one of the two needed columns is
        // passed over and leaves nothing behind for the next.
        Price_Layout layout;
        int with_vat = 0;
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            if (cell.Type != Sheet_Cell::Kind::Text)
                continue;
            const std::optional<Heading> heading = Heading_Of(cell.Text);
            if (!heading)
                continue;
            // For each field the leftmost column wins. A price with VAT is held aside, because a
            // column further right may give the price without it.
            if (heading->Field == Price_Field::Price && heading->With_Vat) {
                if (with_vat == 0)
                    with_vat = c;
            } else if (layout[heading->Field] == 0) {
                layout[heading->Field] = c;
            }
        }
        if (layout[Price_Field::Price] == 0 && with_vat != 0) {
            layout[Price_Field::Price] = with_vat;
            layout.Includes_Vat = true;
        }
        if (layout[Price_Field::Name] && layout[Price_Field::Price]) {
            layout.First_Row = r + 1;
            return layout;
        }
    }
    return std::nullopt;
}

Price_Layout Guess_Price_Layout(const Sheet_Table& table)
{
    if (const auto layout = Price_Header_Layout(table))
        return *layout;
    // Without a header no column is chosen, and Price_Layout_Error refuses such a layout until the
    // name and the price are set.
    return {};
}

int Guess_Price_Sheet(const QList<Sheet_Table>& book)
{
    for (int i = 0; i < book.size(); ++i)
        if (Price_Header_Layout(book[i]))
            return i;
    return 0;
}

bool Price_List_Needs_Office(const QString& path, const Sheet_Table& table, const Price_Layout& layout)
{
    return Needs_Office_Read(path, table, layout.First_Row, {layout.Column.begin(), layout.Column.end()},
                             {layout[Price_Field::Name]}, {layout[Price_Field::Price]});
}

std::optional<QString> Price_Layout_Error(const Price_Layout& layout, const Sheet_Table& table)
{
    if (table.Row_Count() == 0)
        return QStringLiteral("В файле нет ни одной заполненной строки.");
    for (const Price_Field field : {Price_Field::Name, Price_Field::Price})
        if (layout[field] == 0)
            return QStringLiteral("Не выбран столбец %1.").arg(Field_Quoted(field));
    // The captions are built in field order, to stand beside the columns passed with them.
    QStringList fields;
    for (int f = 0; f < Price_Field_Count; ++f)
        fields << Field_Quoted(Price_Field(f));
    if (auto error = Columns_Error({layout.Column.begin(), layout.Column.end()}, fields, layout.First_Row, table,
                                   QStringLiteral("ценами")))
        return error;
    if (layout.Includes_Vat && layout[Price_Field::Vat] == 0 && !layout.File_Vat)
        return QStringLiteral("Цены с НДС: не выбран ни столбец «НДС», ни ставка НДС для всего файла.");
    return std::nullopt;
}
