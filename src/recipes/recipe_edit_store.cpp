/*
 * Turns recipe tables into Dish values and back. A dish is the set of rows sharing one "l1", where
 * "l15" tells its header rows from its product rows. Reads pass stored values through Text_Of and
 * sort rows by kind; the writes open a transaction, do their checks on the same connection, change
 * the rows and commit last, so a refusal thrown on the way skips the commit. Load_Dish,
 * Load_Dishes and Save_Dish pick the header row by the same rule and have to change together. The
 * product functions at the end work on the other connection and only read.
 */
#include "recipes/recipe_edit_store.h"

#include "data/read_rows.h"
#include "data/row_kinds.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "recipes/dish_check.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

constexpr int Recipe_Connection = 3;
constexpr int Product_Connection = 2;

// What the user is told when a write finds the rows other than the window showed them.
constexpr long Refused_Write = 0;

// Columns of a recipe table the editor reads and writes itself; the others of a product row
// are carried through unchanged.
const QStringList Edited_Columns = {"l1", "l2", "l3", "l13", "l14", "l15", "l17", "l18", "l20", "l21"};
// Write lists its first seven values in exactly this order, so a change here needs the same change
// there.
const QStringList Line_Columns = {"l1", "l14", "l15", "l17", "l18", "l20", "l21"};

// Doubles go through Stored_Mass instead of QVariant's own conversion, so a mass kept as a number
// and one kept as text reach the callers in one form. A value without a type becomes empty text.
QString Text_Of(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return {};
    case QMetaType::Double: return Stored_Mass(value.toDouble());
    default: return value.toString();
    }
}

// An invalid QVariant is bound as NULL, so a field left blank is stored as NULL and not as an
// empty string.
QVariant Null_If_Empty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QString Q(const QString& name) { return Quote_Ident(name); }

QString Bases_Table() { return Q(Bl_Bases_Table_Name()); }

[[noreturn]] void Refuse(const QString& text) { throw clsError(Refused_Write, text); }

// Case is ignored because SQLite column names are case-insensitive: a table may declare "L14" and
// it is still the editor's column.
bool Is_Edited(const QString& column)
{
    return Edited_Columns.contains(column, Qt::CaseInsensitive);
}

// A column as the table itself declares it. Key columns are neither carried on a line nor copied,
// because a new row must get its own key.
struct Table_Column
{
    QString Name;
    bool Key = false;
};

// Expects the rows of Table_Info, name first and then pk. SQLite gives pk as 0 outside the primary
// key and as a position from 1 inside it, so the test also marks every column of a composite key.
QList<Table_Column> Columns_Of(const QList<QVariantList>& info_rows)
{
    QList<Table_Column> columns;
    for (const QVariantList& row : info_rows)
        columns.append({row[0].toString(), row[1].toLongLong() > 0});
    return columns;
}

const QString Table_Info = QStringLiteral("SELECT name, pk FROM pragma_table_info(?)");

// The dish names of the table as stored, each once, in stored order.
QStringList Unique_Names(const QList<QVariantList>& rows)
{
    QStringList names;
    // Names are compared exactly here, so two spellings that differ in letter case stay two
    // entries; the clash checks are what ignore case.
    QSet<QString> seen;
    for (const QVariantList& row : rows) {
        const QString name = Text_Of(row[0]);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

// Read_Row_Kinds supplies the "l15" values that count as dish rows in this table. In_Places gets
// the size of the same list that is bound, so placeholders and values match in number.
QStringList Stored_Dish_Names(clsRead& read, const QString& table)
{
    const clsRow_Kinds kinds = Read_Row_Kinds(read, table);
    return Unique_Names(read.Rows(QStringLiteral("SELECT l1 FROM ") + Q(table) + QStringLiteral(" WHERE l15")
                                      + In_Places(kinds.Dish.size()) + QStringLiteral(" ORDER BY rowid"),
                                  kinds.Dish));
}

bool Table_Exists(clsRead& read, const QString& table)
{
    // Table names are matched as the engine matches them: Latin letters in any case.
    return !read.Rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                      {table})
                .isEmpty();
}

QString Name_Taken(const QString& name) { return QStringLiteral("Блюдо «%1» уже есть в базе.").arg(name); }

QString Base_Taken(const QString& name) { return QStringLiteral("База «%1» уже есть.").arg(name); }

// The product rows of a dish as its lines are written, with the columns carried by any line.
class clsLine_Writer
{
public:
    // Collects the union of carried columns over all lines, so one statement serves every line of
    // the dish. If one line carries "l4" and another "L4" and "l5", two columns are added after
    // the seven fixed ones: "l4" and "l5".
    clsLine_Writer(const QString& table, const QList<Dish_Line>& lines)
    {
        m_Columns = Line_Columns;
        for (const Dish_Line& line : lines)
            for (const Stored_Column& other : line.Other)
                if (!m_Columns.contains(other.first, Qt::CaseInsensitive))
                    m_Columns << other.first;
        QStringList quoted;
        for (const QString& column : m_Columns)
            quoted << Q(column);
        m_Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(Q(table), quoted.join(u", "), QStringList(m_Columns.size(), QStringLiteral("?")).join(u", "));
    }

    // A mass text that can be read as a number is stored in the Stored_Mass form; other text is
    // kept as typed, and empty text becomes NULL. A line whose kind is not a product kind gets
    // Product_Kind, otherwise a later load would not see it as a line.
    void Write(clsTransaction& t, const QString& dish_name, const Dish_Line& line) const
    {
        const auto gross = Mass_Of_Text(line.Gross);
        const auto net = Mass_Of_Text(line.Net);
        QVariantList values{dish_name,
                            line.Code.trimmed(),
                            Is_Product_Row(line.Kind) ? line.Kind : Product_Kind,
                            gross ? QVariant(Stored_Mass(*gross)) : Null_If_Empty(line.Gross),
                            net ? QVariant(Stored_Mass(*net)) : Null_If_Empty(line.Net),
                            line.Short_Name,
                            line.Full_Name};
        // Starts behind the fixed columns, whose values are already in the list. A column that
        // only other lines carry stays an invalid QVariant here and is written as NULL, which
        // keeps the value count equal to the placeholder count.
        for (qsizetype c = Line_Columns.size(); c < m_Columns.size(); ++c) {
            QVariant value;
            for (const Stored_Column& other : line.Other)
                if (other.first.compare(m_Columns[c], Qt::CaseInsensitive) == 0)
                    value = other.second;
            values << value;
        }
        t.Execute(m_Sql, values);
    }

private:
    // The fixed Line_Columns come first, then the carried columns in order of first appearance;
    // Write depends on this split.
    QStringList m_Columns;
    QString m_Sql;
};

// Writes "l13" as '0', which together with a non-empty output is what makes the row the preferred
// header when the dish is read again.
void Insert_Header(clsTransaction& t, const QString& table, const Dish& dish)
{
    t.Execute(QStringLiteral("INSERT INTO ") + Q(table)
                  + QStringLiteral(" (l1, l2, l3, l13, l15) VALUES (?, ?, ?, '0', ?)"),
              {dish.Name, dish.Out.trimmed(), Null_If_Empty(dish.Code.trimmed()), Dish_Kind});
}

}

QList<Recipe_Base> Load_Bases()
{
    QList<Recipe_Base> bases;
    for (const QVariantList& row :
         Read_Rows(Recipe_Connection, QStringLiteral("SELECT rowid, BD_Name, BD_Table FROM ") + Bases_Table()
                                     + QStringLiteral(" ORDER BY rowid")))
        bases.append({row[0].toLongLong(), Text_Of(row[1]), Text_Of(row[2])});
    return bases;
}

// Picks a table name above every "bl" number in use, creates the table, then adds the row naming
// it, all in one transaction so neither exists without the other.
Recipe_Base Add_Base(const QString& name)
{
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    qint64 number = 0;
    // The limit of 15 digits keeps the captured number, and that number plus one, well inside 64
    // bits. Longer numbers don't match and are not counted.
    static const QRegularExpression pattern(QStringLiteral("^bl(\\d{1,15})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Keeps the highest number seen: after "bl02", "BL07" and "blx" it is 7, since the last does
    // not match.
    const auto count = [&](const QString& table) {
        const QRegularExpressionMatch match = pattern.match(table);
        if (match.hasMatch())
            number = std::max(number, match.captured(1).toLongLong());
    };
    for (const QVariantList& row : read.Rows(QStringLiteral("SELECT BD_Name, BD_Table FROM ") + Bases_Table())) {
        if (Text_Of(row[0]).compare(name, Qt::CaseInsensitive) == 0)
            Refuse(Base_Taken(Text_Of(row[0])));
        count(Text_Of(row[1]));
    }
    // The schema is searched as well as the table of bases, because a dish table may exist that no
    // base row names; creating a table of the same name would fail.
    for (const QVariantList& row : read.Rows(QStringLiteral("SELECT name FROM sqlite_master")))
        count(Text_Of(row[0]));
    Recipe_Base base;
    base.Name = name;
    // The number is padded with zeros to two digits and grows beyond that: 7 gives "bl08", 9 gives
    // "bl10" and 123 gives "bl124".
    base.Table = QStringLiteral("bl%1").arg(number + 1, 2, 10, QLatin1Char('0'));
    for (const QString& statement : Dish_Table_Statements(base.Table))
        t.Execute(statement);
    t.Execute(QStringLiteral("INSERT INTO ") + Bases_Table() + QStringLiteral(" (BD_Name, BD_Table) VALUES (?, ?)"),
              {base.Name, base.Table});
    // SQLite keeps last_insert_rowid per connection, so this must read on the transaction's
    // connection and before any other insert.
    base.Row_Id = read.Rows(QStringLiteral("SELECT last_insert_rowid()")).value(0).value(0).toLongLong();
    t.Commit();
    return base;
}

void Rename_Base(qint64 row_id, const QString& name)
{
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    bool found = false;
    for (const QVariantList& row : read.Rows(QStringLiteral("SELECT rowid, BD_Name FROM ") + Bases_Table())) {
        // The base's own row is left out of the name comparison, so a change of letter case alone
        // is accepted.
        if (row[0].toLongLong() == row_id)
            found = true;
        else if (Text_Of(row[1]).compare(name, Qt::CaseInsensitive) == 0)
            Refuse(Base_Taken(Text_Of(row[1])));
    }
    if (!found)
        Refuse(QStringLiteral("База не найдена."));
    t.Execute(QStringLiteral("UPDATE ") + Bases_Table() + QStringLiteral(" SET BD_Name = ? WHERE rowid = ?"),
              {name, row_id});
    t.Commit();
}

void Delete_Base(qint64 row_id)
{
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    const QList<QVariantList> rows =
        read.Rows(QStringLiteral("SELECT BD_Table FROM ") + Bases_Table() + QStringLiteral(" WHERE rowid = ?"), {row_id});
    if (rows.isEmpty())
        Refuse(QStringLiteral("База не найдена."));
    const QString table = Text_Of(rows[0][0]);
    t.Execute(QStringLiteral("DELETE FROM ") + Bases_Table() + QStringLiteral(" WHERE rowid = ?"), {row_id});
    // Runs after the row is deleted, so any row still found belongs to another base using the same
    // table. NOCASE follows how SQLite matches table names: "bl03" and "BL03" are one table.
    const bool shared = !read.Rows(QStringLiteral("SELECT 1 FROM ") + Bases_Table()
                                      + QStringLiteral(" WHERE BD_Table = ? COLLATE NOCASE"),
                                  {table})
                             .isEmpty();
    // A base row with an empty table name loses just its row; there is no table to drop.
    if (!shared && !table.isEmpty())
        t.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + Q(table));
    t.Commit();
}

// A base may name a table that doesn't exist; it is shown as having no dishes instead of raising
// an engine error.
QStringList Dish_Names(const QString& table)
{
    clsRead read(Recipe_Connection);
    if (!Table_Exists(read, table))
        return {};
    return Stored_Dish_Names(read, table);
}

// Counts rows, not names: a dish with two dish rows adds 2 here but appears once in Dish_Names.
int Dish_Count(const QString& table)
{
    clsRead read(Recipe_Connection);
    if (!Table_Exists(read, table))
        return 0;
    const clsRow_Kinds kinds = Read_Row_Kinds(read, table);
    return read.Rows(QStringLiteral("SELECT count(*) FROM ") + Q(table) + QStringLiteral(" WHERE l15") + In_Places(kinds.Dish.size()),
                     kinds.Dish)
        .value(0)
        .value(0)
        .toInt();
}

// Reads every column the table really has, because columns the editor doesn't know must survive a
// load and a later Save_Dish. The name is matched exactly, letter case included.
std::optional<Dish> Load_Dish(const QString& table, const QString& name)
{
    clsRead read(Recipe_Connection);
    if (!Table_Exists(read, table))
        return std::nullopt;
    const QList<Table_Column> columns = Columns_Of(read.Rows(Table_Info, {table}));
    // The rowid takes position 0, so column c of the list is found at row[c + 1] throughout this
    // function.
    QStringList quoted{QStringLiteral("rowid")};
    for (const Table_Column& column : columns)
        quoted << Q(column.Name);
    const QList<QVariantList> rows =
        read.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE l1 = ? ORDER BY rowid").arg(quoted.join(u", "), Q(table)),
                  {name});
    // Row values by column name, 1-based positions past the rowid.
    const auto value = [&](const QVariantList& row, const char* column) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (columns[c].Name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return Text_Of(row[c + 1]);
        // A table lacking the column reads as empty text instead of failing.
        return QString();
    };

    // The row the menu window reads a dish's output from.
    const auto usable = [&](const QVariantList& row) {
        return !value(row, "l2").isEmpty() && value(row, "l13") == QLatin1String("0");
    };
    std::optional<QVariantList> header;
    Dish dish;
    dish.Name = name;
    for (const QVariantList& row : rows) {
        const QString kind = value(row, "l15");
        if (Is_Dish_Row(kind)) {
            // The first dish row is taken at once and can be replaced just once, by the first
            // usable one. With rows of outputs "", "200" and "250", all with "l13" at "0", the
            // second wins: the third finds a usable header in place.
            if (!header || (!usable(*header) && usable(row)))
                header = row;
            continue;
        }
        if (!Is_Product_Row(kind))
            continue;
        Dish_Line line;
        line.Code = value(row, "l14").trimmed();
        line.Gross = Shown_Stored_Mass(value(row, "l17"));
        line.Net = Shown_Stored_Mass(value(row, "l18"));
        line.Short_Name = value(row, "l20");
        line.Full_Name = value(row, "l21");
        line.Kind = kind;
        // Keys are left out because the reinserted row needs a new one, and edited columns because
        // they have fields of their own. NULLs can be left out since Write stores NULL for a
        // column the line doesn't carry.
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (!columns[c].Key && !Is_Edited(columns[c].Name) && !row[c + 1].isNull())
                line.Other.append({columns[c].Name, row[c + 1]});
        dish.Lines.append(line);
    }
    // Product rows without any dish row don't make a dish, even if lines were collected.
    if (!header)
        return std::nullopt;
    dish.Out = value(*header, "l2");
    dish.Code = value(*header, "l3");
    return dish;
}

// Groups the rows in a single pass over the table instead of querying for each dish. Lines get no
// carried columns here, so a dish meant for Save_Dish should come from Load_Dish, or those columns
// would be lost.
QList<Dish> Load_Dishes(const QString& table)
{
    clsRead read(Recipe_Connection);
    if (!Table_Exists(read, table))
        return {};
    const QList<QVariantList> rows =
        read.Rows(QStringLiteral("SELECT l1, l2, l3, l13, l14, l15, l17, l18, l20, l21 FROM ") + Q(table)
                  + QStringLiteral(" ORDER BY rowid"));
    // Each name's dish, its header row chosen as Load_Dish chooses it.
    struct Entry
    {
        Dish Recipe;
        bool Has_Header = false;
        bool Usable = false;
    };
    QList<Entry> entries;
    // Maps an exact name to its index in the list. Indexes stay valid when the list grows, which
    // pointers to its entries would not.
    QHash<QString, qsizetype> by_name;
    for (const QVariantList& row : rows) {
        const QString name = Text_Of(row[0]);
        const QString kind = Text_Of(row[5]);
        if (!Is_Dish_Row(kind) && !Is_Product_Row(kind))
            continue;
        qsizetype at = by_name.value(name, -1);
        // Whichever row of a name comes first creates the entry, so product rows stored ahead of
        // their header are still collected.
        if (at < 0) {
            at = entries.size();
            by_name.insert(name, at);
            entries.append(Entry());
            entries.last().Recipe.Name = name;
        }
        // The reference is taken after the possible append, which may move the entries in memory.
        Entry& entry = entries[at];
        if (Is_Dish_Row(kind)) {
            const bool usable = !Text_Of(row[1]).isEmpty() && Text_Of(row[3]) == QLatin1String("0");
            if (!entry.Has_Header || (!entry.Usable && usable)) {
                entry.Recipe.Out = Text_Of(row[1]);
                entry.Recipe.Code = Text_Of(row[2]);
                entry.Has_Header = true;
                entry.Usable = usable;
            }
            continue;
        }
        Dish_Line line;
        line.Code = Text_Of(row[4]).trimmed();
        line.Kind = kind;
        line.Gross = Shown_Stored_Mass(Text_Of(row[6]));
        line.Net = Shown_Stored_Mass(Text_Of(row[7]));
        line.Short_Name = Text_Of(row[8]);
        line.Full_Name = Text_Of(row[9]);
        entry.Recipe.Lines.append(line);
    }
    QList<Dish> dishes;
    // Entries that gathered product rows but no header are dropped, as Load_Dish returns nothing
    // for them.
    for (const Entry& entry : entries)
        if (entry.Has_Header)
            dishes.append(entry.Recipe);
    // The stable sort keeps names that differ only in letter case in stored order, so the result
    // is the same on each load.
    std::stable_sort(dishes.begin(), dishes.end(), [](const Dish& a, const Dish& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return dishes;
}

// Clears the old product rows, renames what is left, updates or adds the header, then writes the
// lines. The old name is needed for the delete, so the rename has to come after it.
void Save_Dish(const QString& table, const QString& original_name, const Dish& dish)
{
    const clsLine_Writer lines(table, dish.Lines);
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    // A dish that keeps its name cannot take another's.
    if (dish.Name != original_name || original_name.isEmpty()) {
        const QStringList names = Stored_Dish_Names(read, table);
        if (const auto clash = Name_Clash(dish.Name, names, original_name))
            Refuse(Name_Taken(*clash));
    }

    std::optional<qint64> header;
    if (!original_name.isEmpty()) {
        const clsRow_Kinds kinds = Read_Row_Kinds(read, table);
        // Limited to product kinds: dish rows, and rows of kinds the editor doesn't handle, stay
        // and keep their columns.
        t.Execute(QStringLiteral("DELETE FROM ") + Q(table) + QStringLiteral(" WHERE l1 = ? AND l15")
                      + In_Places(kinds.Product.size()),
                  QVariantList{original_name} + kinds.Product);
        if (dish.Name != original_name)
            t.Execute(QStringLiteral("UPDATE ") + Q(table) + QStringLiteral(" SET l1 = ? WHERE l1 = ?"),
                      {dish.Name, original_name});
        // The header row the menu window reads, as Load_Dish chose it.
        const QList<QVariantList> headers =
            read.Rows(QStringLiteral("SELECT rowid, l2, l13 FROM ") + Q(table)
                         + QStringLiteral(" WHERE l1 = ? AND l15") + In_Places(kinds.Dish.size())
                         + QStringLiteral(" ORDER BY rowid"),
                     QVariantList{dish.Name} + kinds.Dish);
        // Takes the first usable row; if none qualifies, the first dish row is used below.
        // Updating a different row than Load_Dish read would leave the user's changes unseen.
        for (const QVariantList& row : headers) {
            if (!Text_Of(row[1]).isEmpty() && Text_Of(row[2]) == QLatin1String("0")) {
                header = row[0].toLongLong();
                break;
            }
        }
        if (!header && !headers.isEmpty())
            header = headers[0][0].toLongLong();
    }
    // No header means a new dish or a stored one whose dish rows are gone; both get a fresh row.
    // The update goes by rowid, so further dish rows of the same name keep their output and code.
    if (header)
        t.Execute(QStringLiteral("UPDATE ") + Q(table) + QStringLiteral(" SET l2 = ?, l3 = ?, l13 = '0' WHERE rowid = ?"),
                  {dish.Out.trimmed(), Null_If_Empty(dish.Code.trimmed()), *header});
    else
        Insert_Header(t, table, dish);
    // Written in list order, because the loads return lines by rowid.
    for (const Dish_Line& line : dish.Lines)
        lines.Write(t, dish.Name, line);
    t.Commit();
}

// Copies inside the engine with INSERT ... SELECT, so all columns but the key and the name pass
// unchanged, whatever the row's kind.
void Copy_Dish(const QString& table, const QString& name, const QString& new_name)
{
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    const QStringList names = Stored_Dish_Names(read, table);
    // The source's own name is not exempted, since its rows stay in the table beside the copy.
    if (const auto clash = Name_Clash(new_name, names))
        Refuse(Name_Taken(*clash));
    if (read.Rows(QStringLiteral("SELECT 1 FROM ") + Q(table) + QStringLiteral(" WHERE l1 = ?"), {name}).isEmpty())
        Refuse(QStringLiteral("Блюдо «%1» не найдено в базе.").arg(name));
    QStringList targets, sources;
    for (const Table_Column& column : Columns_Of(read.Rows(Table_Info, {table}))) {
        if (column.Key)
            continue;
        targets << Q(column.Name);
        // The new name is bound in place of "l1". For columns id (key), l1 and l2 the statement
        // becomes INSERT (l1, l2) SELECT ?, l2.
        sources << (column.Name.compare(QLatin1String("l1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?")
                                                                                       : Q(column.Name));
    }
    // The placeholder in the select list comes before the one in WHERE, hence the new name is
    // bound first and the source name second. The ORDER BY adds the copied rows in the order of
    // the originals.
    t.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE l1 = ? ORDER BY rowid")
                  .arg(Q(table), targets.join(u", "), sources.join(u", ")),
              {new_name, name});
    t.Commit();
}

// A name without rows is no error: nothing is deleted and the transaction still commits.
void Delete_Dish(const QString& table, const QString& name)
{
    clsTransaction t(Recipe_Connection);
    t.Execute(QStringLiteral("DELETE FROM ") + Q(table) + QStringLiteral(" WHERE l1 = ?"), {name});
    t.Commit();
}

void Store_Dishes(const QString& table, const QList<Dish>& dishes, const QStringList& replaced)
{
    clsTransaction t(Recipe_Connection);
    clsRead read(Recipe_Connection);
    // Holds case-folded names, so letter case doesn't matter in the lookups. It starts with the
    // stored dishes that will remain; the names in `replaced` are matched exactly, so another
    // spelling of one still blocks the import.
    QSet<QString> taken;
    for (const QString& name : Stored_Dish_Names(read, table))
        if (!replaced.contains(name))
            taken.insert(name.toCaseFolded());
    // Must run before the inserts, or it would also remove an imported dish that takes over a
    // replaced name.
    for (const QString& name : replaced)
        t.Execute(QStringLiteral("DELETE FROM ") + Q(table) + QStringLiteral(" WHERE l1 = ?"), {name});

    // Headers and lines through one statement, compiled once for all rows.
    const QString insert = QStringLiteral("INSERT INTO ") + Q(table)
                           + QStringLiteral(" (l1, l2, l3, l13, l14, l15, l17, l18, l20, l21)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Dish& dish : dishes) {
        const QString folded = dish.Name.toCaseFolded();
        if (taken.contains(folded))
            Refuse(Name_Taken(dish.Name));
        // Adding each accepted name makes a repeat within the import clash too: after "Soup", a
        // later "soup" is refused, and the rows already inserted are not committed.
        taken.insert(folded);
        t.Execute(insert, {dish.Name, dish.Out.trimmed(), Null_If_Empty(dish.Code.trimmed()), QStringLiteral("0"),
                           QVariant(), Dish_Kind, QVariant(), QVariant(), QVariant(), QVariant()});
        for (const Dish_Line& line : dish.Lines) {
            const auto gross = Mass_Of_Text(line.Gross);
            const auto net = Mass_Of_Text(line.Net);
            // Unlike clsLine_Writer, this gives each line Product_Kind and ignores its carried
            // columns; imported lines are written from their own fields alone.
            t.Execute(insert, {dish.Name, QVariant(), QVariant(), QVariant(), line.Code.trimmed(), Product_Kind,
                               gross ? QVariant(Stored_Mass(*gross)) : Null_If_Empty(line.Gross),
                               net ? QVariant(Stored_Mass(*net)) : Null_If_Empty(line.Net), line.Short_Name,
                               line.Full_Name});
        }
    }
    t.Commit();
}

QList<Product_Row> Load_Products()
{
    QList<Product_Row> products;
    const QList<QVariantList> rows =
        Read_Rows(Product_Connection, QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                     .arg(Q(QStringLiteral("Код")), Q(QStringLiteral("Имя")), Q(QStringLiteral("Имя2")),
                                          Q(Prod_Table_Name())));
    products.reserve(rows.size());
    for (const QVariantList& row : rows)
        products.append({row[0].toLongLong(), Text_Of(row[1]), Text_Of(row[2])});
    return products;
}

std::optional<Product_Row> Product_By_Code(qint64 code)
{
    const QList<QVariantList> rows =
        Read_Rows(Product_Connection, QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 = ?")
                                     .arg(Q(QStringLiteral("Код")), Q(QStringLiteral("Имя")), Q(QStringLiteral("Имя2")),
                                          Q(Prod_Table_Name())),
             {code});
    if (rows.isEmpty())
        return std::nullopt;
    return Product_Row{rows[0][0].toLongLong(), Text_Of(rows[0][1]), Text_Of(rows[0][2])};
}

// Reads 26 columns in a fixed layout: 0 is "l72", 1 is "Out", 2 to 13 are the names and 14 to 25
// the percentages. Entry n is therefore at 1 + n and 13 + n: 2 and 14 for the first, 13 and 25 for
// the twelfth.
std::optional<Product_Retention> Load_Retention(qint64 code)
{
    QStringList columns{Q(QStringLiteral("l72")), Q(QStringLiteral("Out"))};
    for (int n = 1; n <= 12; ++n)
        columns << Q(QStringLiteral("Список%1").arg(n));
    for (int n = 1; n <= 12; ++n)
        columns << Q(QStringLiteral("Потери%1").arg(n));
    const QList<QVariantList> rows =
        Read_Rows(Product_Connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(columns.join(u", "), Q(Prod_Table_Name()), Q(QStringLiteral("Код"))),
             {code});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList& row = rows[0];
    // Text goes through the same parser as typed masses, other types through QVariant's
    // conversion. NULL and unreadable values give nothing, which keeps "not set" apart from 0
    // percent.
    const auto percent = [](const QVariant& value) -> std::optional<double> {
        if (value.isNull())
            return std::nullopt;
        if (value.typeId() == QMetaType::QString)
            return Mass_Of_Text(value.toString());
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    };
    Product_Retention retention;
    bool ok = false;
    // The conversion runs before `ok` is tested, and a NULL or other number than 1 makes the
    // product non-seasonal.
    retention.Seasonal = row[0].toInt(&ok) == 1 && ok;
    // All twelve months are added even when a percentage is missing, because callers find month N
    // by its position.
    if (retention.Seasonal) {
        for (int n = 1; n <= 12; ++n)
            retention.Variants.append({QString(), percent(row[1 + 12 + n])});
        return retention;
    }
    // Every named variant, past any gap a base filled by other means may have.
    for (int n = 1; n <= 12; ++n) {
        const QString name = Text_Of(row[1 + n]);
        if (!name.isEmpty())
            retention.Variants.append({name, percent(row[1 + 12 + n])});
    }
    // Reached with no named variant at all, so a non-seasonal product still offers one entry,
    // though its percentage may be unset.
    if (retention.Variants.isEmpty())
        retention.Variants.append({QStringLiteral("(стандартн.)"), percent(row[1])});
    return retention;
}
