/*
 * Turns a sheet of products and their nutrients into a plan, one line per row with values, and the
 * plan into lists of what to store. The columns are guessed from a header row or given by the
 * caller; each row is then read, checked and tied to a product by code, by name or by an earlier
 * choice. A second pass over the whole plan adds the stored values and refuses a product taken
 * twice, and it runs again after each decision on a line. Stored values are read after matching,
 * since only then are the products known.
 */
#include "nutrition/nutrient_import.h"

#include "model/number_rules.h"
#include "product_base/import_products.h"
#include "recipes/dish.h"
#include "recipes/sheets/office_read.h"

#include <QSet>

#include <cmath>

namespace {

// A header further down than this is not found, and the guessed layout stays empty.
constexpr int Header_Search_Rows = 20;

// An Unevaluated cell gives an empty text here, so such a code or name counts as not given;
// Read_Value refuses the same kind of cell among the values.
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

// Which field a header cell names, tried from the most particular words.
std::optional<Nutrient_Field> Heading_Of(const QString& text)
{
    // Case, repeated blanks and ё are levelled first, so "КОД  продукта" and "Код продукта" are
    // the same heading.
    QString t = text.toLower().simplified();
    t.replace(u'ё', u'е');
    if (t.isEmpty())
        return std::nullopt;
    // Only at the start: "Штрихкод" is not taken for the code. It is tried before the name words,
    // or "Код продукта" would become the name column.
    if (t.startsWith(QStringLiteral("код")))
        return Nutrient_Field::Code;
    for (const char* word : {"ккал", "энергетическ", "калорийн"})
        if (t.contains(QString::fromUtf8(word)))
            return Nutrient_Field::Kcal;
    // Two stems are needed: "Белки" holds the first, "Белок" only the second.
    if (t.contains(QStringLiteral("белк")) || t.contains(QStringLiteral("белок")))
        return Nutrient_Field::P;
    if (t.contains(QStringLiteral("жир")))
        return Nutrient_Field::F;
    if (t.contains(QStringLiteral("углевод")))
        return Nutrient_Field::C;
    // Tried last, because nutrient headings often mention the product: "Белки, г на 100 г
    // продукта" must stay the protein column.
    for (const char* word : {"продукт", "наименование", "название", "товар"})
        if (t.contains(QString::fromUtf8(word)))
            return Nutrient_Field::Name;
    return std::nullopt;
}

// Takes the first row that names a product column and at least one of P, F and C; energy alone is
// not enough. The layout starts afresh on each row, so a heading split over two rows is not put
// together. Of two columns with the same heading the left one is kept. A header in row 3 gives
// First_Row 4.
std::optional<Nutrient_Layout> Header_Layout(const Sheet_Table& table)
{
    for (int r = 1; r <= std::min(table.Row_Count(), Header_Search_Rows); ++r) {
        Nutrient_Layout layout;
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            if (cell.Type != Sheet_Cell::Kind::Text)
                continue;
            if (const std::optional<Nutrient_Field> field = Heading_Of(cell.Text); field && layout[*field] == 0)
                layout[*field] = c;
        }
        const bool product = layout[Nutrient_Field::Code] || layout[Nutrient_Field::Name];
        const bool nutrient = layout[Nutrient_Field::P] || layout[Nutrient_Field::F] || layout[Nutrient_Field::C];
        if (product && nutrient) {
            layout.First_Row = r + 1;
            return layout;
        }
    }
    return std::nullopt;
}

QString Field_Quoted(Nutrient_Field field) { return u'«' + Nutrient_Field_Caption(field) + u'»'; }

QString Name_Key(const QString& name) { return name.simplified().toCaseFolded(); }

QString Shown_Name(const Product_Row& product)
{
    return product.Full_Name.trimmed().isEmpty() ? product.Short_Name : product.Full_Name;
}

QString Row_Refusal(int row, const QString& text) { return QStringLiteral("Строка %1: %2").arg(QString::number(row), text); }

// A value of a cell by the rules of typed values of its kind; nothing for an empty cell, with
// no refusal. The refusal is without the row.
std::optional<double> Read_Value(const Sheet_Cell& cell, int row, int column, Number_Kind kind, const QString& caption,
                                 QString& refusal)
{
    // Refused rather than passed over as empty, so that the row does not lose a value silently.
    if (cell.Type == Sheet_Cell::Kind::Unevaluated) {
        refusal = Unevaluated_Refusal(row, column) + u'.';
        return std::nullopt;
    }
    if (cell.Is_Empty())
        return std::nullopt;
    Number_Check check;
    // A finite number within the range is taken as it is, without a trip through text that could
    // change its digits. Any other number goes to Check_Number as text, so that it is judged by
    // the same rules as a typed one.
    if (cell.Type == Sheet_Cell::Kind::Number) {
        const Number_Range range = Range_Of(kind);
        check = std::isfinite(cell.Number) && cell.Number >= range.Min && cell.Number <= range.Max
                    ? Number_Check{cell.Number, QString()}
                    : Check_Number(Number_Text(cell.Number), kind, caption);
    } else {
        check = Check_Number(cell.Text.trimmed(), kind, caption);
    }
    refusal = check.Refusal;
    return check.Value;
}

// Two absent values are the same, an absent and a present one are not. The tolerance grows with
// the value above 1: 12.3 and 12.3000000001 differ by 1e-10, less than 1.23e-8, and count as the
// same; 12.3 and 12.31 do not.
bool Same_Value(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return !a && !b;
    return std::abs(*a - *b) <= 1e-9 * std::max(1.0, std::abs(*a));
}

// Tries the code, the full name, the short name and then the remembered names, and stops at the
// first that answers. The three indexes hold positions in base.Products, so they are valid only
// for the list they were built from.
void Match_Line(Nutrient_Line& line, const Nutrient_Base& base, const QHash<qint64, int>& by_code,
                const QHash<QString, QList<int>>& by_full, const QHash<QString, QList<int>>& by_short)
{
    line.Match = Nutrient_Match::None;
    line.Product = 0;
    line.Product_Name.clear();
    const auto take = [&](int index, Nutrient_Match match) {
        line.Product = base.Products[index].Code;
        line.Product_Name = Shown_Name(base.Products[index]);
        line.Match = match;
    };
    // A code that is unreadable or belongs to no product is not an error: the line falls through
    // to its name.
    if (const std::optional<long long> code = Code_Of_Text(line.Code_Text)) {
        if (const auto found = by_code.constFind(*code); found != by_code.constEnd()) {
            take(*found, Nutrient_Match::Code);
            return;
        }
    }
    if (line.Name.isEmpty())
        return;
    const QString key = Name_Key(line.Name);
    // A name shared by several products ends the search as Ambiguous with Product left at 0. Two
    // equal full names are thus not settled by the short names or by a remembered choice; the user
    // has to pick.
    for (const auto* names : {&by_full, &by_short}) {
        const auto found = names->constFind(key);
        if (found == names->constEnd())
            continue;
        if (found->size() == 1) {
            take(found->first(), names == &by_full ? Nutrient_Match::Full_Name : Nutrient_Match::Short_Name);
        } else {
            line.Match = Nutrient_Match::Ambiguous;
        }
        return;
    }
    // The remembered code counts only while its product is still in the list; otherwise the line
    // stays unmatched.
    if (const auto remembered = base.Remembered.constFind(line.Name.trimmed().toCaseFolded());
        remembered != base.Remembered.constEnd()) {
        if (const auto found = by_code.constFind(*remembered); found != by_code.constEnd())
            take(*found, Nutrient_Match::Remembered);
    }
}

// The stored values of each row's product, and a product taken by two rows refused on the
// later one.
void Check_Lines(Nutrient_Plan& plan, const Nutrient_Base& base)
{
    // The row that first took each product. Problem is rebuilt from Value_Problem for every line,
    // so running this again drops complaints about duplicates that no longer hold.
    QHash<qint64, int> first;
    for (Nutrient_Line& line : plan.Lines) {
        line.Problem = line.Value_Problem;
        const bool has_product = line.Product != 0 && line.Choice != Nutrient_Choice::Create;
        const auto stored = has_product ? base.Stored.find(line.Product) : base.Stored.end();
        line.Stored = stored == base.Stored.end() ? clsProduct_Nutrients{} : stored->second;
        // A skipped line does not claim its product: skipping row 5 lifts the refusal from row 9
        // that names the same one.
        if (!has_product || line.Skipped())
            continue;
        // The claim is made even by a line whose own values are refused. On the later line a
        // problem with its values is kept in place of the duplicate message.
        const auto taken = first.constFind(line.Product);
        if (taken == first.constEnd())
            first.insert(line.Product, line.Row);
        else if (line.Problem.isEmpty())
            line.Problem = Row_Refusal(line.Row, QStringLiteral("продукт «%1» уже указан в строке %2.")
                                                     .arg(line.Product_Name, QString::number(*taken)));
    }
}

}  // namespace

QString Nutrient_Field_Caption(Nutrient_Field field)
{
    switch (field) {
    case Nutrient_Field::Code: return QStringLiteral("Код");
    case Nutrient_Field::Name: return QStringLiteral("Продукт");
    case Nutrient_Field::P: return QStringLiteral("Белки");
    case Nutrient_Field::F: return QStringLiteral("Жиры");
    case Nutrient_Field::C: return QStringLiteral("Углеводы");
    case Nutrient_Field::Kcal: return QStringLiteral("Ккал");
    }
    return {};
}

Nutrient_Layout Guess_Nutrient_Layout(const Sheet_Table& table) { return Header_Layout(table).value_or(Nutrient_Layout{}); }

bool Has_Nutrient_Header(const Sheet_Table& table) { return Header_Layout(table).has_value(); }

// 0 is also the answer when no sheet has a header and when the list is empty, so it does not prove
// that there is a sheet to open.
int Guess_Nutrient_Sheet(const QList<Sheet_Table>& book)
{
    for (int i = 0; i < book.size(); ++i)
        if (Has_Nutrient_Header(book[i]))
            return i;
    return 0;
}

// Reports the first fault only. Either the code or the name column is enough, P, F and C are all
// required, and energy may be left out.
std::optional<QString> Nutrient_Layout_Error(const Nutrient_Layout& layout, const Sheet_Table& table)
{
    if (table.Row_Count() == 0)
        return QStringLiteral("В файле нет ни одной заполненной строки.");
    if (layout[Nutrient_Field::Code] == 0 && layout[Nutrient_Field::Name] == 0)
        return QStringLiteral("Не выбран ни столбец %1, ни столбец %2.")
            .arg(Field_Quoted(Nutrient_Field::Code), Field_Quoted(Nutrient_Field::Name));
    for (const Nutrient_Field field : {Nutrient_Field::P, Nutrient_Field::F, Nutrient_Field::C})
        if (layout[field] == 0)
            return QStringLiteral("Не выбран столбец %1.").arg(Field_Quoted(field));
    // The captions follow the numeric order of the fields, to line up with the entries of
    // layout.Column passed beside them.
    QStringList fields;
    for (int f = 0; f < Nutrient_Field_Count; ++f)
        fields << Field_Quoted(Nutrient_Field(f));
    if (auto error = Columns_Error({layout.Column.begin(), layout.Column.end()}, fields, layout.First_Row, table,
                                   QStringLiteral("пищевой ценностью")))
        return error;
    return std::nullopt;
}

// Energy is in the list of all columns but not in the last one, in line with the layout check,
// which does not require it.
bool Nutrients_Need_Office(const QString& path, const Sheet_Table& table, const Nutrient_Layout& layout)
{
    return Needs_Office_Read(path, table, layout.First_Row, {layout.Column.begin(), layout.Column.end()},
                             {layout[Nutrient_Field::Code], layout[Nutrient_Field::Name]},
                             {layout[Nutrient_Field::P], layout[Nutrient_Field::F], layout[Nutrient_Field::C]});
}

// Meaningful only after Check_Lines has filled Stored. All four values must agree for Same: a file
// without energy against a product that has it stored is Changed, even when P, F and C are equal.
Nutrient_Change Nutrient_Line::Change() const
{
    if (Choice == Nutrient_Choice::Create || !Stored.Nutrients())
        return Nutrient_Change::New;
    const bool same = Same_Value(Values.P, Stored.P) && Same_Value(Values.F, Stored.F) && Same_Value(Values.C, Stored.C)
                      && Same_Value(Values.Kcal, Stored.Kcal);
    return same ? Nutrient_Change::Same : Nutrient_Change::Changed;
}

// The order of the tests decides: a skipped line is not counted as refused, nor a refused one as
// open, so a line falls under one heading at most. New and Changed together make up Import, and
// Create is a part of New.
Nutrient_Plan::Counts Nutrient_Plan::Count() const
{
    Counts counts;
    for (const Nutrient_Line& line : Lines) {
        if (line.Skipped()) {
            ++counts.Skipped;
        } else if (!line.Problem.isEmpty()) {
            ++counts.Refused;
        } else if (line.Open()) {
            ++counts.Open;
        } else if (line.Change() == Nutrient_Change::Same) {
            ++counts.Same;
        } else if (line.Will_Import()) {
            ++counts.Import;
            ++(line.Change() == Nutrient_Change::New ? counts.New : counts.Changed);
            counts.Create += line.Choice == Nutrient_Choice::Create ? 1 : 0;
        }
    }
    return counts;
}

// Reads the rows from First_Row down and returns a checked plan. With base.Stored still empty the
// lines carry no stored values yet; Fill_Stored adds them later.
Nutrient_Plan Match_Nutrients(const Sheet_Table& table, const Nutrient_Layout& layout, const Nutrient_Base& base)
{
    Nutrient_Plan plan;
    plan.Layout = layout;
    QHash<qint64, int> by_code;
    QHash<QString, QList<int>> by_full, by_short;
    // The name indexes keep every product under a key, which is how a shared name is noticed.
    // Blank names are left out, or all nameless products would meet under one empty key.
    for (int i = 0; i < base.Products.size(); ++i) {
        const Product_Row& product = base.Products[i];
        by_code.insert(product.Code, i);
        if (!product.Full_Name.trimmed().isEmpty())
            by_full[Name_Key(product.Full_Name)] << i;
        if (!product.Short_Name.trimmed().isEmpty())
            by_short[Name_Key(product.Short_Name)] << i;
    }
    // Returns a reference, so the empty cell for a column that was not chosen has to outlive the
    // call; hence the static.
    const auto cell = [&](int row, Nutrient_Field field) -> const Sheet_Cell& {
        static const Sheet_Cell empty;
        return layout[field] ? table.Cell(row, layout[field]) : empty;
    };
    // Table rows count from 1, while a layout may come with a smaller First_Row.
    for (int r = std::max(1, layout.First_Row); r <= table.Row_Count(); ++r) {
        Nutrient_Line line;
        line.Row = r;
        line.Code_Text = Text_Of(cell(r, Nutrient_Field::Code));
        line.Name = Text_Of(cell(r, Nutrient_Field::Name)).simplified();
        bool any_value = false;
        QString refusal;
        for (const Nutrient_Field field : {Nutrient_Field::P, Nutrient_Field::F, Nutrient_Field::C, Nutrient_Field::Kcal}) {
            const Sheet_Cell& value_cell = cell(r, field);
            // A cell that cannot be read still counts as a value, so its row is refused instead of
            // being taken for a title.
            any_value = any_value || !value_cell.Is_Empty();
            // The index is the distance from P, so P, F, C and Kcal must stay next to each other
            // in the enum. The text is kept even when the value is refused.
            line.Cell_Texts[std::size_t(field) - std::size_t(Nutrient_Field::P)] =
                value_cell.Type == Sheet_Cell::Kind::Number ? Number_Text(value_cell.Number) : Text_Of(value_cell);
            QString said;
            const std::optional<double> value =
                Read_Value(value_cell, r, layout[field], field == Nutrient_Field::Kcal ? Number_Kind::Energy : Number_Kind::Nutrient,
                           Nutrient_Field_Caption(field), said);
            // Only the first refusal is kept, in the order P, F, C, Kcal.
            if (refusal.isEmpty() && !said.isEmpty())
                refusal = said;
            if (field == Nutrient_Field::Kcal)
                line.Values.Kcal = value;
            else
                (field == Nutrient_Field::P ? line.Values.P : field == Nutrient_Field::F ? line.Values.F : line.Values.C) = value;
        }
        // A row without values is a title ("Молочные продукты") or empty.
        if (!any_value)
            continue;
        // Looked for only when no cell was refused, since a refused cell has no value either and
        // would be reported as missing. Protein 3,2 with a blank fat cell gives "не указано
        // значение «Жиры»."; missing energy is accepted.
        if (refusal.isEmpty())
            for (const Nutrient_Field field : {Nutrient_Field::P, Nutrient_Field::F, Nutrient_Field::C})
                if (!(field == Nutrient_Field::P ? line.Values.P : field == Nutrient_Field::F ? line.Values.F : line.Values.C)) {
                    refusal = QStringLiteral("не указано значение %1.").arg(Field_Quoted(field));
                    break;
                }
        // Replaces any refusal about the values: without a product they have nowhere to go.
        if (line.Name.isEmpty() && line.Code_Text.isEmpty())
            refusal = QStringLiteral("не указан продукт.");
        if (!refusal.isEmpty())
            line.Value_Problem = Row_Refusal(r, refusal);
        if (!line.Name.isEmpty() || !line.Code_Text.isEmpty())
            Match_Line(line, base, by_code, by_full, by_short);
        // The automatic result is kept apart so that Settle_Nutrient_Line can return to it after
        // the user's choice.
        line.Auto_Match = line.Match;
        line.Auto_Product = line.Product;
        line.Auto_Name = line.Product_Name;
        plan.Lines << line;
    }
    Check_Lines(plan, base);
    return plan;
}

// Each product once, in the order of first appearance; lines without a product are left out.
std::vector<long long> Nutrient_Plan_Products(const Nutrient_Plan& plan)
{
    std::vector<long long> codes;
    QSet<qint64> seen;
    for (const Nutrient_Line& line : plan.Lines)
        if (line.Product != 0 && !seen.contains(line.Product)) {
            seen.insert(line.Product);
            codes.push_back(line.Product);
        }
    return codes;
}

void Fill_Stored(Nutrient_Plan& plan, const Nutrient_Base& base) { Check_Lines(plan, base); }

// Applies the user's decision to one line; an index outside the plan is ignored. The product is
// used only for Nutrient_Choice::Product, and its stored values must already be in base
// (Load_Stored_Nutrients), or the line will look New.
void Settle_Nutrient_Line(Nutrient_Plan& plan, const Nutrient_Base& base, int index, Nutrient_Choice choice,
                          const Product_Row& product)
{
    if (index < 0 || index >= plan.Lines.size())
        return;
    Nutrient_Line& line = plan.Lines[index];
    line.Choice = choice;
    // Each choice starts from the automatic match, so going back to Auto undoes an earlier choice
    // and nothing of it is left behind.
    line.Match = line.Auto_Match;
    line.Product = line.Auto_Product;
    line.Product_Name = line.Auto_Name;
    switch (choice) {
    case Nutrient_Choice::Auto:
    case Nutrient_Choice::Skip: break;
    case Nutrient_Choice::Product:
        line.Match = Nutrient_Match::Chosen;
        line.Product = product.Code;
        line.Product_Name = Shown_Name(product);
        break;
    // Product stays 0, as the new product has no code yet; the line is written by its name.
    case Nutrient_Choice::Create:
        line.Match = Nutrient_Match::Created;
        line.Product = 0;
        line.Product_Name = line.Name;
        break;
    }
    // The whole plan is checked, because this choice may free a product for another line or take
    // one from it.
    Check_Lines(plan, base);
}

// Gathers the lines that are neither skipped nor refused. New_Names and New_Values grow together:
// entry i of one belongs to entry i of the other.
clsNutrient_Writes Nutrient_Writes_Of(const Nutrient_Plan& plan)
{
    clsNutrient_Writes writes;
    for (const Nutrient_Line& line : plan.Lines) {
        if (line.Skipped() || !line.Problem.isEmpty())
            continue;
        if (line.Choice == Nutrient_Choice::Create) {
            writes.New_Names << line.Name;
            writes.New_Values << line.Values;
            continue;
        }
        if (line.Product == 0)
            continue;
        // Recorded before the import test, so the user's choice of product is passed on even when
        // its values are already the stored ones.
        if (line.Match == Nutrient_Match::Chosen && !line.Name.isEmpty())
            writes.Chosen.append({line.Name, line.Product});
        if (line.Will_Import())
            writes.Values.push_back({line.Product, line.Values});
    }
    return writes;
}

QString Nutrient_Match_Caption(const Nutrient_Line& line)
{
    // Tested first, since a skipped line keeps its automatic match and would otherwise be
    // captioned by it.
    if (line.Skipped())
        return QStringLiteral("пропустить");
    switch (line.Match) {
    case Nutrient_Match::Code: return QStringLiteral("по коду");
    case Nutrient_Match::Full_Name: return QStringLiteral("по наименованию");
    case Nutrient_Match::Short_Name: return QStringLiteral("по краткому наименованию");
    case Nutrient_Match::Remembered: return QStringLiteral("по прошлому выбору");
    case Nutrient_Match::Chosen: return QStringLiteral("выбран");
    case Nutrient_Match::Created: return QStringLiteral("новый продукт");
    case Nutrient_Match::Ambiguous: return QStringLiteral("несколько продуктов");
    case Nutrient_Match::None: break;
    }
    return QStringLiteral("не найден");
}

// Replaces whatever base held and leaves it filled for later calls of Settle_Nutrient_Line.
// Matching comes before the reading of stored values, so that they are read only for the products
// found in the file.
Nutrient_Plan Plan_Nutrients_File(const Sheet_Table& table, const Nutrient_Layout& layout, Nutrient_Base& base)
{
    base = {};
    base.Products = Load_Products();
    base.Remembered = Load_Import_Names();
    Nutrient_Plan plan = Match_Nutrients(table, layout, base);
    base.Stored = Read_Product_Nutrients(Nutrient_Plan_Products(plan));
    Fill_Stored(plan, base);
    return plan;
}

// Keeps an entry that is already there. A product with nothing stored gets no entry, which
// Check_Lines treats as empty values, and it is read again on the next call.
void Load_Stored_Nutrients(Nutrient_Base& base, long long product)
{
    if (base.Stored.find(product) != base.Stored.end())
        return;
    const clsProduct_Nutrients stored = Read_Product_Nutrients(product);
    if (stored.P || stored.F || stored.C || stored.Kcal)
        base.Stored[product] = stored;
}
