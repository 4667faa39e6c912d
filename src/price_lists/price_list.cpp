/*
 * Turns the rows of a supplier's sheet into a plan of priced lines, in two passes.
 * Match_Price_List reads the cells and looks for a product for the rows; Price_All then prices the
 * lines and, after that, looks for products taken twice. A caller may stop between the passes:
 * Plan_Products names the products whose deliveries Price_Plan_Again needs in the base's price
 * tables. Settle_Line puts back the automatic match, applies the user's choice and prices the
 * whole plan again. A refusal is kept in the line's Problem, so one bad row does not stop the
 * others.
 */
#include "price_lists/price_list.h"

#include "model/number_rules.h"
#include "model/value_reader.h"
#include "recipes/dish.h"
#include "recipes/recipe_import.h"

#include <QSet>

#include <cmath>

namespace {

// A name several products have.
constexpr int Several = -1;

// Whether a name has no blanks at its ends, none repeated and none but spaces: its key is the
// name in letter case folded.
bool Plain_Name(const QString& name)
{
    bool plain = !name.isEmpty() && !name.front().isSpace() && !name.back().isSpace();
    // A tab or a no-break space is a blank but not u' ', so even a single one makes the name not
    // plain: simplified() would turn it into a space, and the hash of the raw name would not be
    // that of its key.
    for (qsizetype i = 1; plain && i < name.size(); ++i)
        plain = !(name[i].isSpace() && (name[i - 1].isSpace() || name[i] != u' '));
    return plain;
}

// A name in letter case folded, blanks at the ends and repeated ones aside.
QString Name_Key(const QString& name)
{
    return Plain_Name(name) ? name.toCaseFolded() : name.simplified().toCaseFolded();
}

// The hash of a plain name's key, made without the key: a base of 10,000 products would make
// 20,000 keys to match a list of a few hundred rows.
size_t Folded_Hash(const QString& name)
{
    size_t hash = 0;
    // "AB" and "ab" both give 97 * 31 + 98 = 3105. Overflow just wraps, the type being unsigned,
    // and a collision only lets a product be keyed for nothing, since the match itself compares
    // keys.
    for (const QChar c : name)
        hash = hash * 31 + c.toCaseFolded().unicode();
    return hash;
}

// The tolerance grows with the first price: 0.000005 at 5000, and never under 1e-9, so prices that
// differ only by the rounding of a division still count as the same.
bool Same_Price(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

// A price with VAT taken off to a millionth: 105,6 / 1,2 is 88, not 87,99999999999999 (and a
// price per gram keeps its fraction of a kopeck).
double Rounded(double price) { return std::round(price * 1e6) / 1e6; }

QString Row_Refusal(int row, const QString& text) { return QStringLiteral("Строка %1: %2").arg(QString::number(row), text); }

// The price of a cell by the rules of typed prices, 0 refused; the refusal without the row.
std::optional<double> Read_Price(const Sheet_Cell& cell, int row, int column, QString& refusal)
{
    const QString caption = Price_Field_Caption(Price_Field::Price);
    // Asked first: a formula without a stored result has nothing to read, and its refusal names
    // the cell by row and column.
    if (cell.Type == Sheet_Cell::Kind::Unevaluated) {
        refusal = Unevaluated_Refusal(row, column) + u'.';
        return std::nullopt;
    }
    Number_Check check;
    if (cell.Type == Sheet_Cell::Kind::Number) {
        const Number_Range range = Range_Of(Number_Kind::Price);
        // A number within the range is taken as it is, without a trip through text. One outside
        // it, or not finite, goes through Check_Number as text, so that it is judged and refused
        // as a typed price would be.
        check = std::isfinite(cell.Number) && cell.Number >= range.Min && cell.Number <= range.Max
                    ? Number_Check{cell.Number, QString()}
                    : Check_Number(Number_Text(cell.Number), Number_Kind::Price, caption);
    } else {
        check = Check_Number(cell.Text, Number_Kind::Price, caption);
    }
    if (!check.Value) {
        refusal = check.Refusal;
        return std::nullopt;
    }
    // Zero has its own test, so it is refused whatever the range of typed prices allows.
    if (*check.Value == 0) {
        refusal = QStringLiteral("«%1»: цена 0 не записывается.").arg(caption);
        return std::nullopt;
    }
    return check.Value;
}

// A VAT rate in percent: "20", "20 %", "20%", a cell of a percent format (0,2), "Без НДС" (0).
std::optional<double> Read_Vat(const Sheet_Cell& cell, QString& refusal)
{
    const QString caption = Price_Field_Caption(Price_Field::Vat);
    if (cell.Type == Sheet_Cell::Kind::Number) {
        double rate = cell.Number;
        // A percent format stores 20 % as 0.2, which becomes 20 here. From 1 on the number is
        // taken as percent already, and 0 stays 0.
        if (rate > 0 && rate < 1)
            rate *= 100;
        const Number_Check check = Check_Number(Number_Text(rate), Number_Kind::Percent, caption);
        refusal = check.Refusal;
        return check.Value;
    }
    QString text = cell.Text.trimmed();
    // A rate of 0 is still a rate: the line does not turn to File_Vat, and its price is divided by
    // 1.
    if (text.toLower().startsWith(QStringLiteral("без")))
        return 0.0;
    // Trimmed again after the sign is cut, since "20 %" leaves "20 " behind.
    if (text.endsWith(u'%'))
        text = text.chopped(1).trimmed();
    const Number_Check check = Check_Number(text, Number_Kind::Percent, caption);
    refusal = check.Refusal;
    return check.Value;
}

// The pointer leads into the caller's list, so it holds only while that list is neither changed
// nor destroyed. Null when no unit has the ID.
const Price_Unit* Unit_By_ID(const QList<Price_Unit>& units, qint64 id)
{
    for (const Price_Unit& unit : units)
        if (unit.ID == id)
            return &unit;
    return nullptr;
}

// The unit the units table has for a file's text: the same unit by name ("кг", "кг.",
// "килограмм"), else the same text in letter case folded.
const Price_Unit* Unit_By_Text(const QList<Price_Unit>& units, const QString& text)
{
    const std::optional<QString> named = Unit_Named(text);
    QString folded = text.trimmed().toCaseFolded();
    while (folded.endsWith(u'.'))
        folded.chop(1);
    // Both tests are made on one unit before the next is tried, so the first unit in table order
    // that passes either is taken.
    for (const Price_Unit& unit : units) {
        // Without the test of `named`, a text with no known unit name would equal the first unit
        // whose Pref has none either, both being nullopt.
        if (named && Unit_Named(unit.Pref) == named)
            return &unit;
        QString pref = unit.Pref.trimmed().toCaseFolded();
        while (pref.endsWith(u'.'))
            pref.chop(1);
        // A text of dots alone is empty by now and must not match a unit whose Pref is blank.
        if (!folded.isEmpty() && pref == folded)
            return &unit;
    }
    return nullptr;
}

QString Shown_Name(const Product_Row& product)
{
    return product.Full_Name.trimmed().isEmpty() ? product.Short_Name : product.Full_Name;
}

// The product found for the row, as the plan matches it (choices aside).
void Match_Line(Price_Line& line, const Price_Base& base, const QHash<qint64, int>& by_code,
                const QHash<QString, int>& by_full, const QHash<QString, int>& by_short)
{
    line.Match = Price_Match::None;
    line.Product = 0;
    line.Product_Name.clear();
    line.Remembered_Skip = false;
    const auto take = [&](int index, Price_Match match) {
        line.Product = base.Products[index].Code;
        line.Product_Name = Shown_Name(base.Products[index]);
        line.Match = match;
    };
    // A row with an article is looked up by the article only: a choice remembered for its name is
    // not used, even when the article is unknown. The end iterator below has to come from the same
    // hash.
    const auto remembered = line.Article.isEmpty() ? base.Names.constFind(Name_Key(line.Name))
                                                   : base.Articles.constFind(line.Article.toCaseFolded());
    if (remembered != (line.Article.isEmpty() ? base.Names.constEnd() : base.Articles.constEnd())) {
        // Product 0 stands for a row skipped before. It ends the search, so neither a code nor a
        // name can bring the row back.
        if (*remembered == 0) {
            line.Remembered_Skip = true;
            line.Match = Price_Match::Remembered;
            return;
        }
        // A remembered product that is no longer among the base's products is passed over, and the
        // row goes on to the code and the names.
        if (const auto found = by_code.constFind(*remembered); found != by_code.constEnd()) {
            take(*found, Price_Match::Remembered);
            return;
        }
    }
    // An article such as "1024" is tried as product code 1024; when no product has that code, the
    // name decides.
    if (const std::optional<long long> code = Text_To_Whole(line.Article)) {
        if (const auto found = by_code.constFind(*code); found != by_code.constEnd()) {
            take(*found, Price_Match::Code);
            return;
        }
    }
    const QString key = Name_Key(line.Name);
    // The first table that has the key ends the search. A full name shared by two products
    // therefore leaves the row Ambiguous, even if just one product has it as its short name.
    for (const auto* names : {&by_full, &by_short}) {
        const auto found = names->constFind(key);
        if (found == names->constEnd())
            continue;
        if (*found != Several) {
            take(*found, names == &by_full ? Price_Match::Full_Name : Price_Match::Short_Name);
        } else {
            line.Match = Price_Match::Ambiguous;
        }
        return;
    }
}

// The units of the table by the file's texts, and the VAT rates by theirs, each text read once
// for a whole plan (a list gives the same few on every row).
class clsUnit_Texts
{
public:
    explicit clsUnit_Texts(const QList<Price_Unit>& units) : m_Units(units) {}
    std::optional<double> Vat(const Sheet_Cell& cell, QString& refusal)
    {
        if (cell.Type != Sheet_Cell::Kind::Text)
            return Read_Vat(cell, refusal);
        auto found = m_Vats.constFind(cell.Text);
        if (found == m_Vats.constEnd()) {
            // The refusal is kept along with the rate, so a text that is no percent gives its
            // reason on each row that has it, not only on the first.
            QString said;
            const std::optional<double> rate = Read_Vat(cell, said);
            found = m_Vats.insert(cell.Text, {rate, said});
        }
        refusal = found->second;
        return found->first;
    }
    const Price_Unit* Find(const QString& text)
    {
        const auto found = m_Found.constFind(text);
        if (found != m_Found.constEnd())
            return *found;
        // A null result is stored too, so a unit the table lacks is searched for once, not on each
        // row.
        const Price_Unit* unit = Unit_By_Text(m_Units, text);
        m_Found.insert(text, unit);
        return unit;
    }

private:
    // A reference, and m_Found holds pointers into the same list: the list must outlive this
    // object and stay unchanged meanwhile.
    const QList<Price_Unit>& m_Units;
    QHash<QString, const Price_Unit*> m_Found;
    QHash<QString, std::pair<std::optional<double>, QString>> m_Vats;
};

// The prices of the row for the product it has now.
void Price_Line_For_Product(Price_Line& line, const Price_Base& base, const Price_Layout& layout, const QDate& date,
                            clsUnit_Texts& unit_texts)
{
    // A line is priced many times over, and the returns below leave the rest unset, so results of
    // the last pricing must go first. A skipped line ends here with no price and no problem.
    line.Problem.clear();
    line.File_Price.reset();
    line.Vat.reset();
    line.New_Price.reset();
    line.Current_Price.reset();
    line.Change.reset();
    line.Recorded = false;
    line.Unit = 0;
    line.Unit_Pref.clear();
    line.File_Unit.clear();
    line.Nac = 0;
    if (line.Skipped())
        return;
    QString refusal;
    line.File_Price = Read_Price(line.Price_Cell, line.Row, layout[Price_Field::Price], refusal);
    if (!line.File_Price) {
        line.Problem = Row_Refusal(line.Row, refusal);
        return;
    }
    double price = *line.File_Price;
    if (layout.Includes_Vat) {
        // A filled VAT cell decides alone: if it cannot be read the row is refused, and File_Vat
        // does not step in. When prices do not include VAT the cell is not looked at.
        if (!line.Vat_Cell.Is_Empty())
            line.Vat = unit_texts.Vat(line.Vat_Cell, refusal);
        else if (layout.File_Vat)
            line.Vat = layout.File_Vat;
        else
            refusal = QStringLiteral("не указана ставка НДС.");
        if (!line.Vat) {
            line.Problem = Row_Refusal(line.Row, refusal);
            return;
        }
        // 120 with VAT of 20 % is 120 / 1.2 = 100.
        price = Rounded(price / (1 + *line.Vat / 100));
    }
    const Price_Unit* file_unit = nullptr;
    if (!line.Unit_Text.isEmpty()) {
        file_unit = unit_texts.Find(line.Unit_Text);
        // Refused even when the product has a unit of its own: without the file's unit there is no
        // telling what the price is for.
        if (!file_unit) {
            line.Problem = Row_Refusal(line.Row, QStringLiteral("единицы «%1» нет в таблице единиц.").arg(line.Unit_Text));
            return;
        }
        line.File_Unit = file_unit->Pref;
    }
    const bool has_product = line.Product != 0 && line.Choice != Line_Choice::Create;
    const Price_Unit* product_unit = nullptr;
    if (has_product) {
        // A delivery from this supplier settles the question even if its unit is not in the table;
        // the other suppliers' delivery is not asked then, and the file's unit is used.
        if (const auto own = base.Supplier_Prices.constFind(line.Product); own != base.Supplier_Prices.constEnd())
            product_unit = Unit_By_ID(base.Units, own->Unit);
        else if (const auto any = base.Any_Prices.constFind(line.Product); any != base.Any_Prices.constEnd())
            product_unit = Unit_By_ID(base.Units, any->Unit);
    }
    const Price_Unit* unit = product_unit ? product_unit : file_unit;
    if (!unit) {
        line.Problem = Row_Refusal(line.Row, QStringLiteral("не указана единица, а у продукта нет цены, по которой её узнать."));
        return;
    }
    // Comparing pointers is enough, as both lead into base.Units. With no unit in the file, the
    // price is taken to be per the product's unit already.
    if (file_unit && file_unit != unit) {
        const std::optional<double> converted = Converted_Price(price, *file_unit, *unit);
        if (!converted) {
            line.Problem = Row_Refusal(line.Row, QStringLiteral("цена за «%1» не переводится в цену за «%2», в которой "
                                                                "продукт в базе.")
                                                     .arg(file_unit->Pref, unit->Pref));
            return;
        }
        price = *converted;
    }
    // Set before the product is looked at, so that a new product, or one this supplier has not
    // delivered, also gets a unit, a price and the supplier's last markup.
    line.Unit = unit->ID;
    line.Unit_Pref = unit->Pref;
    line.New_Price = price;
    line.Nac = base.Last_Nac;
    if (!has_product)
        return;
    const auto current = base.Supplier_Prices.constFind(line.Product);
    if (current == base.Supplier_Prices.constEnd())
        return;
    line.Nac = current->Nac;
    const Price_Unit* current_unit = Unit_By_ID(base.Units, current->Unit);
    std::optional<double> current_price = current->Price;
    if (current_price && current_unit && current_unit != unit)
        current_price = Converted_Price(*current_price, *current_unit, *unit);
    // Without a comparable price Current_Price stays empty, and Change_Kind counts the line as
    // New.
    if (!current_price)
        return;
    line.Current_Price = current_price;
    // From 100 to 110 the change is 10 percent. A current price of 0 gives none, as it would be a
    // division by zero.
    if (*current_price > 0)
        line.Change = (price / *current_price - 1) * 100;
    // Date, unit and price must all agree: the same price on another date is still a delivery to
    // record.
    line.Recorded = current->Date == date && (!current_unit || current_unit == unit) && current->Price
                    && Same_Price(*current->Price, price);
}

// A product taken by two rows is refused on the later one.
void Check_Repeats(Price_Plan& plan)
{
    // The sheet row that claimed each product first. Skipped rows claim nothing, so skipping the
    // earlier of two rows frees the product for the later one at the next pricing.
    QHash<qint64, int> first;
    for (Price_Line& line : plan.Lines) {
        if (line.Product == 0 || line.Skipped() || line.Choice == Line_Choice::Create)
            continue;
        const auto taken = first.constFind(line.Product);
        if (taken == first.constEnd()) {
            first.insert(line.Product, line.Row);
        } else if (line.Problem.isEmpty()) {
            // Written only where the row has no problem yet, so an earlier refusal stays. The row
            // that claimed the product may itself have been refused.
            line.Problem = Row_Refusal(line.Row, QStringLiteral("продукт «%1» уже указан в строке %2.")
                                                     .arg(line.Product_Name, QString::number(*taken)));
        }
    }
}

}  // namespace

std::optional<double> Converted_Price(double price, const Price_Unit& from, const Price_Unit& to)
{
    // Comes before the test of Koef, so a unit converts to itself whatever its coefficient.
    if (from.ID == to.ID)
        return price;
    if (Mass_Unit_Of(from.Pref, from.Koef) != Mass_Unit_Of(to.Pref, to.Koef) || to.Koef == 0)
        return std::nullopt;
    // A price of 0.5 with from.Koef 1 and to.Koef 0.001 becomes 500.
    return price * from.Koef / to.Koef;
}

// The limit itself is not large: 30 percent is not, 30.1 and -30.1 are.
bool Price_Line::Large_Change() const { return Change && std::abs(*Change) > Large_Change_Percent; }

Price_Change Price_Line::Change_Kind() const
{
    if (!Current_Price || !New_Price)
        return Price_Change::New;
    // Asked before the comparison, or a rounding remnant would show as a rise or a fall.
    if (Same_Price(*New_Price, *Current_Price))
        return Price_Change::Stayed;
    return *New_Price > *Current_Price ? Price_Change::Rose : Price_Change::Fell;
}

Price_Plan::Counts Price_Plan::Count() const
{
    Counts counts;
    for (const Price_Line& line : Lines) {
        // The order of the tests puts a line under one heading at most: a line both refused and
        // recorded counts as Refused. Ambiguous is a part of Open; New, Rose, Fell and Stayed add
        // up to Import, and Large cuts across them.
        if (line.Skipped()) {
            ++counts.Skipped;
        } else if (!line.Problem.isEmpty()) {
            ++counts.Refused;
        } else if (line.Recorded) {
            ++counts.Recorded;
        } else if (line.Open()) {
            ++counts.Open;
            counts.Ambiguous += line.Match == Price_Match::Ambiguous ? 1 : 0;
        } else if (line.Will_Import()) {
            ++counts.Import;
            switch (line.Change_Kind()) {
            case Price_Change::New: ++counts.New; break;
            case Price_Change::Rose: ++counts.Rose; break;
            case Price_Change::Fell: ++counts.Fell; break;
            case Price_Change::Stayed: ++counts.Stayed; break;
            }
            counts.Large += line.Large_Change() ? 1 : 0;
        }
    }
    return counts;
}

namespace {

void Price_All(Price_Plan& plan, const Price_Base& base)
{
    clsUnit_Texts unit_texts(base.Units);
    for (Price_Line& line : plan.Lines)
        Price_Line_For_Product(line, base, plan.Layout, plan.Date, unit_texts);
    // Has to follow the loop: pricing a line clears its Problem, and a repeat noted earlier would
    // be lost.
    Check_Repeats(plan);
}

}

Price_Plan Plan_Price_List(const Sheet_Table& table, const Price_Layout& layout, const Price_Base& base,
                           const QDate& date)
{
    // Both passes in one go, for a base that already holds the deliveries of the products the rows
    // will match. Otherwise the caller matches, reads the deliveries of Plan_Products and calls
    // Price_Plan_Again.
    Price_Plan plan = Match_Price_List(table, layout, base, date);
    Price_All(plan, base);
    return plan;
}

Price_Plan Match_Price_List(const Sheet_Table& table, const Price_Layout& layout, const Price_Base& base,
                            const QDate& date)
{
    Price_Plan plan;
    plan.Layout = layout;
    plan.Date = date;
    const auto text = [&](int row, Price_Field field) {
        // A field without a column gives an empty text, the same as an empty cell.
        return layout[field] ? Cell_Text(table.Cell(row, layout[field])) : QString();
    };
    // The rows first: only the products whose names a row may have are keyed.
    QList<int> to_match;
    QSet<size_t> name_hashes;
    for (int r = std::max(1, layout.First_Row); r <= table.Row_Count(); ++r) {
        Price_Line line;
        line.Row = r;
        // Simplified, the name is plain, so Folded_Hash of it can be set against the hashes of
        // plain product names.
        line.Name = text(r, Price_Field::Name).simplified();
        line.Article = text(r, Price_Field::Article);
        line.Unit_Text = text(r, Price_Field::Unit);
        line.Price_Cell = table.Cell(r, layout[Price_Field::Price]);
        if (layout[Price_Field::Vat])
            line.Vat_Cell = table.Cell(r, layout[Price_Field::Vat]);
        // A row with a name alone is a group's title ("Молочная продукция"); an empty one is none.
        if (line.Price_Cell.Is_Empty() && line.Article.isEmpty() && line.Unit_Text.isEmpty())
            continue;
        if (line.Name.isEmpty() && line.Article.isEmpty()) {
            line.Problem = Row_Refusal(r, QStringLiteral("не указано наименование."));
        } else {
            // An index, not a pointer: the list is still growing and may move its lines.
            to_match << int(plan.Lines.size());
            name_hashes.insert(Folded_Hash(line.Name));
        }
        plan.Lines << line;
    }
    QHash<qint64, int> by_code;
    // By name the index of the one product that has it, or Several.
    QHash<QString, int> by_full, by_short;
    const auto add = [&](QHash<QString, int>& names, const QString& name, int i) {
        // A plain name whose hash no row has cannot match and is spared its key. A name that is
        // not plain gets its key regardless, since its raw hash says nothing about it.
        if (name.trimmed().isEmpty() || (Plain_Name(name) && !name_hashes.contains(Folded_Hash(name))))
            return;
        const QString key = Name_Key(name);
        const auto found = names.find(key);
        if (found == names.end())
            names.insert(key, i);
        else
            found.value() = Several;
    };
    by_code.reserve(base.Products.size());
    for (int i = 0; i < base.Products.size(); ++i) {
        const Product_Row& product = base.Products[i];
        // Codes are entered for the whole base, as remembered choices and articles may name a
        // product whose name no row has.
        by_code.insert(product.Code, i);
        add(by_full, product.Full_Name, i);
        add(by_short, product.Short_Name, i);
    }
    for (const int i : to_match) {
        Price_Line& line = plan.Lines[i];
        Match_Line(line, base, by_code, by_full, by_short);
        // Kept apart from the working fields, which Settle_Line overwrites, so that a choice can
        // be undone without matching again.
        line.Auto_Match = line.Match;
        line.Auto_Product = line.Product;
        line.Auto_Name = line.Product_Name;
        line.Auto_Skip = line.Remembered_Skip;
    }
    return plan;
}

QList<qint64> Plan_Products(const Price_Plan& plan)
{
    QList<qint64> codes;
    QSet<qint64> seen;
    // In order of first appearance. A row the user skipped still carries its matched product and
    // is listed too.
    for (const Price_Line& line : plan.Lines)
        if (line.Product != 0 && !seen.contains(line.Product)) {
            seen.insert(line.Product);
            codes << line.Product;
        }
    return codes;
}

// Matches and choices stay as they are; only what pricing works out is made anew.
void Price_Plan_Again(Price_Plan& plan, const Price_Base& base) { Price_All(plan, base); }

void Settle_Line(Price_Plan& plan, const Price_Base& base, int index, Line_Choice choice, const Product_Row& product)
{
    if (index < 0 || index >= plan.Lines.size())
        return;
    Price_Line& line = plan.Lines[index];
    line.Choice = choice;
    // Starts from the automatic match whatever was chosen before, so a change from a product to
    // Skip or Auto leaves nothing of the old choice. Auto also brings back a skip remembered from
    // earlier lists.
    line.Match = line.Auto_Match;
    line.Product = line.Auto_Product;
    line.Product_Name = line.Auto_Name;
    line.Remembered_Skip = line.Auto_Skip;
    switch (choice) {
    case Line_Choice::Auto: break;
    case Line_Choice::Product:
        line.Match = Price_Match::Chosen;
        line.Product = product.Code;
        line.Product_Name = Shown_Name(product);
        line.Remembered_Skip = false;
        break;
    case Line_Choice::Create:
        line.Match = Price_Match::Created;
        // Without a product the line passes through pricing with the file's unit alone, so a new
        // product needs a unit in its row.
        line.Product = 0;
        line.Product_Name = line.Name;
        line.Remembered_Skip = false;
        break;
    case Line_Choice::Skip: line.Remembered_Skip = false; break;
    }
    // The whole plan, not just this row: the choice may claim a product another row has, or free
    // one that row was refused for.
    Price_All(plan, base);
}

QString Match_Caption(const Price_Line& line)
{
    // Both skips come before the switch: a skipped line keeps a Match, and a remembered skip has
    // Remembered, which would read as a product found by an earlier choice.
    if (line.Choice == Line_Choice::Skip)
        return QStringLiteral("пропустить");
    if (line.Remembered_Skip)
        return QStringLiteral("пропуск по прошлому выбору");
    switch (line.Match) {
    case Price_Match::Remembered:
        // Tells which table Match_Line used: the articles when the row has one, else the names.
        return line.Article.isEmpty() ? QStringLiteral("по прошлому выбору") : QStringLiteral("по артикулу");
    case Price_Match::Code: return QStringLiteral("по коду");
    case Price_Match::Full_Name: return QStringLiteral("по наименованию");
    case Price_Match::Short_Name: return QStringLiteral("по краткому наименованию");
    case Price_Match::Chosen: return QStringLiteral("выбран");
    case Price_Match::Created: return QStringLiteral("новый продукт");
    case Price_Match::Ambiguous: return QStringLiteral("несколько продуктов");
    case Price_Match::None: break;
    }
    return QStringLiteral("не найден");
}
