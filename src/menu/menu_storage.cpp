#include "menu/menu_storage.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "model/value_reader.h"
#include "model/workspace.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

QString Table() { return Quote_Ident(Menu_Table_Name()); }
QString Portions_Table() { return Quote_Ident(Menu_Portions_Table_Name()); }

// A query on the costing database, read whole as one state of the file.
QList<QVariantList> Select_Rows(const QString& query, const QVariantList& params) { return Read_Rows(1, query, params); }

QString Text_Of(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The program's number format for an output as the dish header holds it: decimal text.
QLocale Out_Locale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString Out_Text(const QLocale& locale, double out) { return locale.toString(out, 'g', 15); }

// The header's output text as a number; either decimal separator is accepted.
double Out_Number(const QString& out)
{
    const std::optional<double> value = Read_Number(out);
    if (!value)
        throw Value_Refused(out, Value_Kind::Number);
    return *value;
}

// A product code as a whole number; an empty code is stored as null.
QVariant Kod_Value(const QVariant& kod)
{
    const std::optional<long long> code = Read_Code(kod);
    return code ? QVariant(qlonglong(*code)) : QVariant();
}

// The columns the start-up adds to a menu table of an older installation: a read-only base
// may lack them, and its menus are read without them.
struct Added_Columns
{
    bool Code_Dish = false;
    bool Num_Dish = false;
};

Added_Columns Menu_Added_Columns()
{
    Added_Columns present;
    for (const QVariantList& r :
         Read_Rows(1, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Menu_Table_Name()})) {
        const QString name = Text_Of(r[0]);
        present.Code_Dish = present.Code_Dish || name.compare(QLatin1String("Code_Dish"), Qt::CaseInsensitive) == 0;
        present.Num_Dish = present.Num_Dish || name.compare(QLatin1String("Num_Dish"), Qt::CaseInsensitive) == 0;
    }
    return present;
}

// Column order of a stored row, as written.
const QStringList Row_Columns = {"Date", "ID_Real", "NameMenu", "BaseName", "NameBl", "Code_Dish", "Out",
                                 "Kol",  "KodProd", "Price",    "Brutto",   "Netto",  "SN",        "FN", "Num_Dish"};

QString Insert_Sql()
{
    QStringList columns;
    for (const QString& column : Row_Columns)
        columns << Quote_Ident(column);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Table(), columns.join(u", "), QStringList(Row_Columns.size(), QStringLiteral("?")).join(u", "));
}

// One product line of a variant to store, its values checked and converted.
struct Line_To_Store
{
    std::shared_ptr<const clsProds> Header;
    std::shared_ptr<const clsProds> Line;
    double Out;
    QVariant Kod;
    // The dish's place in its variant, from 1: what tells two identical dishes apart.
    int Place;
};

// The portions of a dish that has some, by its place in its variant.
struct Dish_Portions
{
    int Place;
    int Portions;
};

std::vector<Dish_Portions> Variant_Portions(const std::vector<Line_To_Store>& lines)
{
    std::vector<Dish_Portions> portions;
    const clsProds* header = nullptr;
    for (const Line_To_Store& l : lines) {
        if (l.Header.get() == header)
            continue;
        header = l.Header.get();
        if (header->Portions > 0)
            portions.push_back({l.Place, header->Portions});
    }
    return portions;
}

// The lines of variant j to store, in order: every line of each dish header whose slot holds
// lines.
std::vector<Line_To_Store> Variant_Lines(int variant)
{
    std::vector<Line_To_Store> lines;
    if (!Variant_Dishes.Has(variant))
        return lines;
    int place = 0;
    for (const auto& dish : *Variant_Dishes(variant)->colBludo()) {
        ++place;
        const std::shared_ptr<const clsProds> header = dish->clsProds();
        bool ok = false;
        const int slot = header->ID.toInt(&ok);
        if (!ok || !Menu_Dishes.Has(slot))
            continue;
        const auto slot_lines = Menu_Dishes(slot);
        if (slot_lines->Count() == 0)
            continue;
        const double out = Out_Number(header->out);
        for (const auto& entry : *slot_lines) {
            std::shared_ptr<const clsProds> line = entry->clsProds();
            QVariant kod = Kod_Value(line->Kod);
            lines.push_back({header, std::move(line), out, std::move(kod), place});
        }
    }
    return lines;
}

// Inserts the lines, one row each, the row's values in Row_Columns order.
void Insert_Lines(clsTransaction& trans, const std::vector<Line_To_Store>& lines, const QString& date_text,
                  qlonglong kod_real, const QString& name)
{
    const QString insert = Insert_Sql();
    QVariantList row = {date_text, kod_real, name, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    const clsProds* header = nullptr;
    for (const Line_To_Store& l : lines) {
        if (l.Header.get() != header) {
            header = l.Header.get();
            row[4] = header->FullName;
            row[5] = header->ID_Price;
            row[6] = l.Out;
            row[7] = header->SV;
            row[14] = l.Place;
        }
        row[3] = l.Line->ID;
        row[8] = l.Kod;
        row[9] = l.Line->En;
        row[10] = l.Line->Brutto;
        row[11] = l.Line->Netto;
        row[12] = l.Line->ShortName;
        row[13] = l.Line->FullName;
        trans.Execute(insert, row);
    }
}

// A stored number of a menu row. The program writes them as numbers; one that is not (a
// hand-edited row) reads as 0, as such rows always did.
double Stored_Number(const clsSelect_Row& r, int column) { return Number_Or_None(r.Value(column)).value_or(0); }

// One stored row of a menu, as it is read.
struct Stored_Row
{
    QString BaseName;
    QString NameBl;
    QString Code_Dish;
    double Out;
    double Kol;
    QVariant KodProd;
    double Price;
    double Brutto;
    double Netto;
    QString SN;
    QString FN;
    // The dish's place in its variant; 0 in menus stored before the places were.
    qlonglong Num_Dish;
    // 0 where none were stored.
    int Portions;
};

// The rows of one variant, in stored order.
using Variant_Rows = std::vector<const Stored_Row*>;

// A stored menu: the names of its variants in the order of their first row, and the rows of
// each. Rows without a variant name belong to none.
struct Stored_Menu
{
    // Filled whole before the variants point into it.
    std::vector<Stored_Row> Rows;
    QStringList Names;
    std::vector<Variant_Rows> Variants;
};

Stored_Menu Read_Stored_Menu(const QString& date_text, qlonglong kod_real, const QString* name = nullptr)
{
    clsRead read(1);
    const Added_Columns added = Menu_Added_Columns();
    const bool portions = Menu_Portions_Present();
    QString query = QStringLiteral("SELECT m.NameMenu, m.BaseName, m.NameBl, %2, m.Out, m.Kol, m.KodProd, m.Price, "
                                   "m.Brutto, m.Netto, m.SN, m.FN, %3, %4 FROM %1 m %5 WHERE m.Date = ? AND m.ID_Real = ?")
                        .arg(Table(), added.Code_Dish ? QStringLiteral("m.Code_Dish") : QStringLiteral("NULL"),
                             added.Num_Dish ? QStringLiteral("m.Num_Dish") : QStringLiteral("NULL"),
                             portions ? QStringLiteral("p.Portions") : QStringLiteral("NULL"),
                             portions ? QStringLiteral("LEFT JOIN ") + Portions_Table() + QStringLiteral(" p ON p.Menu_ID = m.ID")
                                      : QString());
    QVariantList params = {date_text, kod_real};
    if (name) {
        query += QStringLiteral(" AND m.NameMenu = ?");
        params << *name;
    }
    Stored_Menu menu;
    // The variant of each row, as an index into Names; -1 for none.
    std::vector<qsizetype> variant_of;
    QHash<QString, qsizetype> index;
    qsizetype last = -1;
    read.Each(query + QStringLiteral(" ORDER BY m.ID"), params, [&](const clsSelect_Row& r) {
        qsizetype variant = -1;
        if (!r.Is_Null(0)) {
            const QString variant_name = r.Text(0);
            // A variant's rows mostly come one after another.
            if (last < 0 || variant_name != menu.Names[last]) {
                auto found = index.constFind(variant_name);
                if (found == index.constEnd()) {
                    found = index.insert(variant_name, menu.Names.size());
                    menu.Names << variant_name;
                }
                last = *found;
            }
            variant = last;
        }
        variant_of.push_back(variant);
        menu.Rows.push_back({r.Text(1), r.Text(2), r.Text(3), Stored_Number(r, 4), Stored_Number(r, 5), r.Value(6),
                             Stored_Number(r, 7), Stored_Number(r, 8), Stored_Number(r, 9), r.Text(10), r.Text(11),
                             Code_Or_None(r.Value(12)).value_or(0), int(Code_Or_None(r.Value(13)).value_or(0))});
    });
    menu.Variants.resize(std::size_t(menu.Names.size()));
    for (std::size_t i = 0; i < menu.Rows.size(); ++i)
        if (variant_of[i] >= 0)
            menu.Variants[std::size_t(variant_of[i])].push_back(&menu.Rows[i]);
    return menu;
}

// What tells the stored dishes of one base apart.
struct Dish_Key
{
    QString NameBl;
    QString Code_Dish;
    double Out;
    double Kol;
    qlonglong Num_Dish;
    bool operator==(const Dish_Key&) const = default;
};

size_t qHash(const Dish_Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.NameBl, key.Code_Dish, key.Out, key.Kol, key.Num_Dish);
}

// Slot 1 is free when it is the only slot and no dish header of any variant names it.
bool Slot_One_Free()
{
    if (Menu_Dishes.Upper() != 1)
        return false;
    for (int j = 1; j <= Variant_Dishes.Upper(); ++j) {
        if (!Variant_Dishes.Has(j))
            continue;
        for (const auto& dish : *Variant_Dishes(j)->colBludo())
            if (dish->clsProds()->ID == QStringLiteral("1"))
                return false;
    }
    return true;
}

// A stored dish: its first row and all its rows, in stored order.
struct Stored_Dish
{
    const Stored_Row* First;
    std::vector<const Stored_Row*> Lines;
};

// The dishes of a variant's rows: base by base in the order of their first row, within a
// base dish by dish (name, code, output, markup and place in the variant) likewise. Menus
// stored before the places were tell their dishes apart by the rest alone.
std::vector<Stored_Dish> Group_Dishes(const Variant_Rows& rows)
{
    struct Base
    {
        std::vector<Stored_Dish> Dishes;
        QHash<Dish_Key, std::size_t> By_Key;
    };
    std::vector<Base> bases;
    QHash<QString, std::size_t> base_index;
    // The lines of a dish are mostly stored one after another: a row like the one before
    // belongs to the same dish.
    auto same_dish = [](const Stored_Row& a, const Stored_Row& b) {
        return a.NameBl == b.NameBl && a.BaseName == b.BaseName && a.Out == b.Out && a.Kol == b.Kol
            && a.Code_Dish == b.Code_Dish && a.Num_Dish == b.Num_Dish;
    };
    const Stored_Row* previous = nullptr;
    std::pair<std::size_t, std::size_t> current{0, 0};
    for (const Stored_Row* row : rows) {
        if (!previous || !same_dish(*previous, *row)) {
            auto found = base_index.constFind(row->BaseName);
            if (found == base_index.constEnd()) {
                found = base_index.insert(row->BaseName, bases.size());
                bases.emplace_back();
            }
            Base& base = bases[*found];
            const Dish_Key key{row->NameBl, row->Code_Dish, row->Out, row->Kol, row->Num_Dish};
            auto dish = base.By_Key.constFind(key);
            if (dish == base.By_Key.constEnd()) {
                dish = base.By_Key.insert(key, base.Dishes.size());
                base.Dishes.push_back({row, {}});
            }
            current = {*found, *dish};
        }
        bases[current.first].Dishes[current.second].Lines.push_back(row);
        previous = row;
    }
    std::vector<Stored_Dish> dishes;
    for (Base& base : bases)
        for (Stored_Dish& dish : base.Dishes)
            dishes.push_back(std::move(dish));
    return dishes;
}

// Appends the dishes to variant j, each header with a slot of its lines.
void Fill_Variant(int variant, const std::vector<Stored_Dish>& dishes)
{
    if (Variant_Dishes.Upper() < variant)
        Variant_Dishes.Resize(variant);
    const auto headers = Variant_Dishes(variant)->colBludo();
    const QLocale locale = Out_Locale();
    for (const Stored_Dish& dish : dishes) {
        const Stored_Row& first = *dish.First;
        int slot = 1;
        if (!Slot_One_Free()) {
            Menu_Dishes.Resize(Menu_Dishes.Upper() + 1);
            slot = Menu_Dishes.Upper();
        }
        const auto header = headers->Add()->clsProds();
        header->FullName = first.NameBl;
        header->ShortName = first.NameBl;
        header->out = Out_Text(locale, first.Out);
        header->SV = first.Kol;
        header->ID_Price = first.Code_Dish;
        header->ID = QString::number(slot);
        header->Portions = first.Portions;

        const auto lines = Menu_Dishes(slot);
        for (const Stored_Row* row : dish.Lines) {
            const auto line = lines->Add()->clsProds();
            line->Kod = row->KodProd;
            line->FullName = row->FN;
            line->ShortName = row->SN;
            line->Brutto = row->Brutto;
            line->Netto = row->Netto;
            line->NameND = row->NameBl;
            line->out = header->out;
            line->ID = row->BaseName;
            line->En = row->Price;
            // The table keeps no mark of a line without a price: one stored at no cost for a
            // mass had none when it was saved.
            line->No_Price = row->Price == 0 && row->Brutto != 0;
        }
    }
}

bool Has_Dishes(int variant) { return Variant_Dishes.Has(variant) && Variant_Dishes(variant)->colBludo()->Count() > 0; }

}  // namespace

QString Menu_Date_Text(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

std::vector<Variant_To_Save> Plan_Menu_Save(const QDate& date, qlonglong kod_real)
{
    QSet<QString> stored;
    for (const QVariantList& r : Select_Rows(
             QStringLiteral("SELECT DISTINCT NameMenu FROM %1 WHERE ID_Real = ? AND Date = ?").arg(Table()),
             {kod_real, Menu_Date_Text(date)}))
        stored.insert(Text_Of(r[0]));
    std::vector<Variant_To_Save> plan;
    for (int j = 1; j <= int(Menu_Variants.size()); ++j) {
        const QString& name = Menu_Variants[std::size_t(j - 1)].Name;
        const bool dishes = Has_Dishes(j);
        // Every line is checked here, before the command asks anything.
        if (dishes)
            Variant_Lines(j);
        plan.push_back({j, name, dishes, stored.contains(name)});
    }
    return plan;
}

bool Menu_Has_Dishes()
{
    for (int j = 1; j <= int(Menu_Variants.size()); ++j)
        if (Has_Dishes(j))
            return true;
    return false;
}

int Stored_Dish_Count(int variant)
{
    int count = 0;
    if (!Variant_Dishes.Has(variant))
        return 0;
    for (const auto& dish : *Variant_Dishes(variant)->colBludo()) {
        bool ok = false;
        const int slot = dish->clsProds()->ID.toInt(&ok);
        if (ok && Menu_Dishes.Has(slot) && Menu_Dishes(slot)->Count() > 0)
            ++count;
    }
    return count;
}

namespace {

// check: nothing is stored when a variant not in known_stored is stored already.
Variants_Store_Result Store_Checked(const QDate& date, qlonglong kod_real, const std::vector<int>& variants,
                                    const QStringList& known_stored, bool check)
{
    const QString date_text = Menu_Date_Text(date);
    std::vector<std::pair<QString, std::vector<Line_To_Store>>> stores;
    for (int j : variants) {
        if (j < 1 || j > int(Menu_Variants.size()))
            throw Program_Error(Err::Subscript_Out_Of_Range);
        if (Has_Dishes(j))
            stores.emplace_back(Menu_Variants[std::size_t(j - 1)].Name, Variant_Lines(j));
    }
    Variants_Store_Result result;
    if (stores.empty())
        return result;
    clsTransaction trans(1);
    const QString rows_of_variant = QStringLiteral(" WHERE ID_Real = ? AND Date = ? AND NameMenu = ?");
    if (check) {
        for (const auto& [name, lines] : stores) {
            if (!known_stored.contains(name) && !result.Appeared.contains(name)
                && !Read_Rows(1, QStringLiteral("SELECT 1 FROM ") + Table() + rows_of_variant + QStringLiteral(" LIMIT 1"),
                              {kod_real, date_text, name})
                        .isEmpty())
                result.Appeared << name;
        }
        if (!result.Appeared.isEmpty())
            return result;
    }
    // An older set gets the table of portions with its first menu stored.
    trans.Execute(Menu_Portions_Create_Sql());
    for (const auto& [name, lines] : stores) {
        trans.Execute(QStringLiteral("DELETE FROM %1 WHERE Menu_ID IN (SELECT ID FROM %2%3)")
                          .arg(Portions_Table(), Table(), rows_of_variant),
                      {kod_real, date_text, name});
        trans.Execute(QStringLiteral("DELETE FROM ") + Table() + rows_of_variant, {kod_real, date_text, name});
        Insert_Lines(trans, lines, date_text, kod_real, name);
        // Every stored row of a dish keyed to its portions: a reader sums a product's rows
        // without putting the dishes together again.
        for (const Dish_Portions& dish : Variant_Portions(lines))
            trans.Execute(QStringLiteral("INSERT INTO %1 (Menu_ID, Portions) SELECT ID, ? FROM %2%3 AND Num_Dish = ?")
                              .arg(Portions_Table(), Table(), rows_of_variant),
                          {dish.Portions, kod_real, date_text, name, dish.Place});
    }
    trans.Commit();
    result.Stored = int(stores.size());
    return result;
}

}

int Store_Variants(const QDate& date, qlonglong kod_real, const std::vector<int>& variants)
{
    return Store_Checked(date, kod_real, variants, {}, false).Stored;
}

Variants_Store_Result Store_Variants_Unless_Appeared(const QDate& date, qlonglong kod_real, const std::vector<int>& variants,
                                                     const QStringList& known_stored)
{
    return Store_Checked(date, kod_real, variants, known_stored, true);
}

std::vector<Stored_Menu_Entry> Load_Stored_Menus()
{
    const QList<QVariantList> rows = Select_Rows(
        QStringLiteral("SELECT DISTINCT Date, ID_Real FROM %1 WHERE Date IS NOT NULL").arg(Table()), {});
    struct Entry
    {
        QString Text;
        QDate Date;
        qlonglong ID_Real;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(rows.size()));
    for (const QVariantList& r : rows) {
        const QString text = Text_Of(r[0]);
        // A text that is no date keeps an invalid date.
        entries.push_back({text, Date_Or_None(text).value_or(QDate()), Code_Or_None(r[1]).value_or(0)});
    }
    // Texts that are no date come first, by their text; then by the real date and the code.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Date.isValid() != b.Date.isValid())
            return !a.Date.isValid();
        if (a.Date != b.Date)
            return a.Date < b.Date;
        if (!a.Date.isValid() && a.Text != b.Text)
            return a.Text < b.Text;
        return a.ID_Real < b.ID_Real;
    });
    std::vector<Stored_Menu_Entry> menus;
    menus.reserve(entries.size());
    for (const Entry& e : entries)
        menus.push_back({e.Text, e.ID_Real});
    return menus;
}

QStringList Load_Menu_Dates()
{
    QStringList dates;
    for (const Stored_Menu_Entry& e : Load_Stored_Menus())
        dates << e.Date_Text;
    return dates;
}

QStringList MenuReadNames(const QDate& date, qlonglong kod_real)
{
    const QList<QVariantList> rows =
        Select_Rows(QStringLiteral("SELECT NameMenu FROM %1 WHERE Date = ? AND ID_Real = ? AND NameMenu IS NOT NULL "
                                   "GROUP BY NameMenu ORDER BY min(ID)")
                        .arg(Table()),
                    {Menu_Date_Text(date), kod_real});
    QStringList names;
    for (const QVariantList& r : rows)
        names << Text_Of(r[0]);
    if (names.isEmpty())
        names << QString();
    return names;
}

int GetIDMenuGromName(const QString& name)
{
    for (std::size_t i = 0; i < Menu_Variants.size(); ++i)
        if (Menu_Variants[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return -1;
}

void ReadMenuFromBase(const QDate& date, qlonglong kod_real, const QString& name)
{
    const int variant = GetIDMenuGromName(name);
    if (variant < 1)
        return;
    const Stored_Menu menu = Read_Stored_Menu(Menu_Date_Text(date), kod_real, &name);
    if (!menu.Variants.empty())
        Fill_Variant(variant, Group_Dishes(menu.Variants.front()));
}

Read_Menu_Result Read_Menu(const Read_Menu_Request& request)
{
    Read_Menu_Result result;
    if (request.Menu_Text.isEmpty() || request.Menu_Index < 0)
        return result;
    const std::optional<QDate> date = Date_Or_None(request.Entry_Text);
    if (!date)
        return result;

    // The whole menu in one read, so that its variants and their rows are one state of the
    // file and a failing read leaves the workspace as it was. The names are those
    // MenuReadNames gives.
    const Stored_Menu menu = Read_Stored_Menu(Menu_Date_Text(*date), request.Kod_Real);
    result.Read_Menu_Names = menu.Names;
    if (menu.Names.isEmpty()) {
        result.Read_Menu_Names << QString();
        return result;
    }

    std::vector<std::vector<Stored_Dish>> dishes;
    dishes.reserve(menu.Variants.size());
    for (const Variant_Rows& rows : menu.Variants)
        dishes.push_back(Group_Dishes(rows));

    const int count = int(menu.Names.size());
    Menu_Variants.clear();
    for (int j = 1; j <= count; ++j)
        Menu_Variants.push_back({menu.Names[j - 1], QString::number(j)});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(count);
    Create_Menu_Dishes();
    // Each stored variant fills the row made for it: looking the row up by name, letter case
    // ignored, would put the dishes of "МЕНЮ" into a row "Меню" and leave its own row empty.
    for (int j = 1; j <= count; ++j)
        Fill_Variant(j, dishes[std::size_t(j - 1)]);
    result.Replaced = true;
    result.Date = *date;
    return result;
}
