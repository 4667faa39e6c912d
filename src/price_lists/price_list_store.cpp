/*
 * Reads what a price list is compared with and records what its import decides. Plan_With_Prices
 * loads the base, matches the rows and only then reads deliveries, for just the products that the
 * rows named. Once new products have their codes, Writes_Of reduces the plan to deliveries and
 * remembered choices, and Store_Price_List writes both in one transaction. Those choices come back
 * through Load_Price_Base at the next import, so both sides must fold articles and names in the
 * same way. The last two functions gather the dishes and prices for the price report.
 */
#include "price_lists/price_list_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "data/transaction.h"
#include "model/error.h"
#include "model/value_reader.h"
#include "pricing/price_lookup.h"
#include "recipes/recipe_edit_store.h"

#include <QSet>

#include <cmath>

namespace {

constexpr int Costing = 1;
// The one spelling in which dates are written; reading accepts others, as the list of spellings in
// Store_Price_List shows.
const QString Date_Format = QStringLiteral("dd.MM.yyyy");

QString Q(const QString& name) { return Quote_Ident(name); }

// A delivery as the price lookup weighs it: the latest date, then the highest "ID"; a row
// without a readable date is older than any dated one.
struct Weighed
{
    qint64 ID = 0;
    std::optional<QDate> Date;
    Known_Price Price;

    // A strict order that does not depend on how the rows arrive. A row with ID 3 dated one day
    // later beats a row with ID 7; the ID decides only when both dates are equal or both are
    // missing.
    bool Newer_Than(const Weighed& other) const
    {
        if (Date != other.Date) {
            if (!Date || !other.Date)
                return bool(Date);
            return *Date > *other.Date;
        }
        return ID > other.ID;
    }
};

// Needed because the delivery query has no ORDER BY: the rows of a product come in any order, and
// over several parts if its code is repeated.
void Keep_Newest(QHash<qint64, Weighed>& newest, qint64 product, const Weighed& row)
{
    const auto found = newest.find(product);
    if (found == newest.end())
        newest.insert(product, row);
    else if (row.Newer_Than(*found))
        *found = row;
}

// The prefixes keep an article "12" apart from a product named "12". With an article the name
// plays no part in the key. Callers trim the article beforehand, because a text of spaces alone
// would not count as empty here.
QString Choice_Key(const QString& article, const QString& name)
{
    return article.isEmpty() ? QStringLiteral("n:") + name.simplified().toCaseFolded()
                             : QStringLiteral("a:") + article.trimmed().toCaseFolded();
}

// The tolerance is relative above 1 and absolute below it: prices near 1000 may differ by
// 0.000001, prices under 1 by 0.000000001. Exact equality would miss prices that differ only by
// binary rounding, such as 0.1 + 0.2 against 0.3.
bool Same_Price(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

}

Price_Base Load_Price_Base(qint64 supplier)
{
    Price_Base base;
    base.Products = Load_Products();
    clsRead read(Costing);
    read.Each(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                  .arg(Q(QStringLiteral("ID")), Q(QStringLiteral("Pref")), Q(QStringLiteral("Koef")), Q(EDI_Table_Name())),
              {}, [&](const clsSelect_Row& row) {
                  // A unit without a readable code is left out, while one with an unreadable
                  // coefficient is kept with 1.
                  const std::optional<long long> id = Code_Or_None(row.Value(0));
                  if (id)
                      base.Units.append({*id, row.Text(1).trimmed(), Number_Or_None(row.Value(2)).value_or(1)});
              });
    // The last recorded delivery: the rows are walked from the newest "ID" down to the first
    // of this supplier.
    const QList<QVariantList> last = read.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 DESC LIMIT 1")
                                                   .arg(Q(QStringLiteral("Nac")), Q(Price_Table_Name()),
                                                        Q(QStringLiteral("ID_Sel")), Q(QStringLiteral("ID"))),
                                               {supplier});
    // No delivery yet, or a markup that is not a number, counts as a markup of 0.
    base.Last_Nac = last.isEmpty() ? 0 : Number_Or_None(last.first().value(0)).value_or(0);
    // Store_Price_List creates this table only when it has choices to write, so a database may not
    // have it yet; then nothing is remembered.
    if (Base_Table_Exists(read, Supplier_Articles_Table_Name())) {
        // Later rows come from later choices.
        read.Each(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %6")
                      .arg(Q(QStringLiteral("Article")), Q(QStringLiteral("Name")), Q(QStringLiteral("KodProd")),
                           Q(Supplier_Articles_Table_Name()), Q(QStringLiteral("ID_Sel")), Q(QStringLiteral("ID"))),
                  {supplier}, [&](const clsSelect_Row& row) {
                      const std::optional<long long> product = Code_Or_None(row.Value(2));
                      if (!product)
                          return;
                      // A row with an article is remembered by the article alone, never by its
                      // name as well. Insert replaces an earlier value, so with the rows in order
                      // of "ID" the last choice stays.
                      const QString article = row.Text(0).trimmed();
                      if (!article.isEmpty())
                          base.Articles.insert(article.toCaseFolded(), *product);
                      else if (!row.Text(1).trimmed().isEmpty())
                          base.Names.insert(row.Text(1).simplified().toCaseFolded(), *product);
                  });
    }
    return base;
}

// Works in two passes: the supplier's own deliveries first, then those of any supplier for the
// products still without one. A product found in the first pass is not looked up in the second,
// even if another supplier delivered it more recently.
void Load_Known_Prices(Price_Base& base, qint64 supplier, const QList<qint64>& codes)
{
    // Deliveries of one day share its text: each text is read once.
    QHash<QString, std::optional<QDate>> dates;
    clsRead read(Costing);
    // The newest of the deliveries a query gives, by product; in parts, within any engine's
    // count of bound values.
    const auto newest = [&](const QString& where, const QVariantList& first_values, const QList<qint64>& products) {
        QHash<qint64, Weighed> found;
        constexpr qsizetype Part = 500;
        // 1200 codes are read as 500, 500 and 200. An empty list runs no query at all.
        for (qsizetype first = 0; first < products.size(); first += Part) {
            const QList<qint64> part = products.mid(first, Part);
            // The values of the condition come before the codes, in the order of their places in
            // the query text.
            QVariantList values = first_values;
            for (const qint64 code : part)
                values << code;
            read.Each(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 AND %2")
                              .arg(Q(QStringLiteral("ID")), Q(QStringLiteral("KodProd")), Q(QStringLiteral("Price")),
                                   Q(QStringLiteral("Nac")), Q(QStringLiteral("Date")), Q(QStringLiteral("EdI")),
                                   Q(Price_Table_Name()), where)
                          + In_Places(part.size()),
                      values, [&](const clsSelect_Row& row) {
                          const std::optional<long long> product = Code_Or_None(row.Value(1));
                          if (!product)
                              return;
                          // The columns are read by position, so a change in the SELECT list has
                          // to be repeated here.
                          Weighed w;
                          w.ID = Code_Or_None(row.Value(0)).value_or(0);
                          const QVariant date = row.Value(4);
                          // Only dates stored as text go through the cache. A text that is no date
                          // is cached as well, as an empty result, and is not parsed again; the
                          // cache serves both passes.
                          if (date.typeId() == QMetaType::QString) {
                              const QString text = date.toString();
                              auto known = dates.constFind(text);
                              if (known == dates.constEnd())
                                  known = dates.insert(text, Date_Or_None(date));
                              w.Date = *known;
                          } else {
                              w.Date = Date_Or_None(date);
                          }
                          // The price stays empty when it cannot be read, and the row still
                          // competes by its date: a newest delivery without a price hides an older
                          // one that has it. A missing markup or unit becomes 0, a missing date an
                          // invalid QDate.
                          w.Price.Price = Number_Or_None(row.Value(2));
                          w.Price.Nac = Number_Or_None(row.Value(3)).value_or(0);
                          w.Price.Date = w.Date.value_or(QDate());
                          w.Price.Unit = Code_Or_None(row.Value(5)).value_or(0);
                          Keep_Newest(found, *product, w);
                      });
        }
        return found;
    };
    const QHash<qint64, Weighed> own = newest(Q(QStringLiteral("ID_Sel")) + QStringLiteral(" = ?"), {supplier}, codes);
    QList<qint64> others;
    for (const qint64 code : codes)
        if (!own.contains(code))
            others << code;
    const QHash<qint64, Weighed> any = newest(Q(QStringLiteral("ID_Sel")) + QStringLiteral(" > 0"), {}, others);
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        base.Supplier_Prices.insert(it.key(), it->Price);
    for (auto it = any.cbegin(); it != any.cend(); ++it)
        base.Any_Prices.insert(it.key(), it->Price);
}

// The order is fixed: matching needs the products and remembered choices of the base, the
// deliveries to read are known only from the matched rows, and the rows can be priced only after
// that. The caller's base is replaced as a whole and afterwards holds the prices the plan was made
// with.
Price_Plan Plan_With_Prices(const Sheet_Table& table, const Price_Layout& layout, qint64 supplier, const QDate& date,
                            Price_Base& base)
{
    base = Load_Price_Base(supplier);
    Price_Plan plan = Match_Price_List(table, layout, base, date);
    Load_Known_Prices(base, supplier, Plan_Products(plan));
    Price_Plan_Again(plan, base);
    return plan;
}

// Gives positions rather than copies, in ascending order, so that the caller can reach the same
// rows in the plan. Rows marked for creation that will not be imported are left out, so no product
// is made for them.
QList<int> Lines_To_Create(const Price_Plan& plan)
{
    QList<int> lines;
    for (int i = 0; i < plan.Lines.size(); ++i)
        if (plan.Lines[i].Choice == Line_Choice::Create && plan.Lines[i].Will_Import())
            lines << i;
    return lines;
}

Price_Writes Writes_Of(const Price_Plan& plan)
{
    Price_Writes writes;
    for (const Price_Line& line : plan.Lines) {
        // Tested before Will_Import, since a skipped row has no delivery but its choice must still
        // be remembered, with product 0.
        if (line.Choice == Line_Choice::Skip) {
            writes.Choices.append({line.Article, line.Name, 0});
            continue;
        }
        // Product 0 here is a row whose new product has not been made yet, so calling this too
        // early would silently leave such rows out.
        if (!line.Will_Import() || line.Product == 0)
            continue;
        // New_Price is read without a check of its own: Will_Import must hold only for rows that
        // have a price.
        writes.Deliveries.append({line.Product, *line.New_Price, line.Nac, line.Unit});
        const bool known = line.Match == Price_Match::Remembered;
        // A row matched by its name is remembered by its article, so that a renamed product
        // still matches next time; by name alone it would match as it does now.
        if (!known && (!line.Article.isEmpty() || line.Match == Price_Match::Chosen || line.Match == Price_Match::Created))
            writes.Choices.append({line.Article, line.Name, line.Product});
    }
    return writes;
}

// The transaction is opened before the first read, so the supplier check, the search for
// deliveries recorded already and the writes belong together. Commit comes last, and the counts
// are returned only after it.
Price_Stored Store_Price_List(qint64 supplier, const QDate& date, const Price_Writes& writes)
{
    Price_Stored stored;
    clsTransaction trans(Costing);
    clsRead read(Costing);
    if (read.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(Q(QStringLiteral("ID")), Q(Client_Table_Name())),
                  {supplier})
            .isEmpty())
        throw clsError(0, QStringLiteral("Поставщик не найден: его удалили, пока шёл импорт."));
    // What another workstation may have recorded since the preview, of the products written:
    // the rows of the date in every spelling the value reader reads as that day.
    QHash<qint64, QList<std::pair<double, qint64>>> recorded;
    // Stored dates are compared as text, so each spelling has to be asked for. Day 5 of month 3
    // gives five different spellings; day 15 of month 11 gives two, because the four dotted
    // formats coincide.
    QStringList spellings;
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "dd.M.yyyy", "d.MM.yyyy", "yyyy-MM-dd"})
        if (const QString spelling = date.toString(QString::fromLatin1(format)); !spellings.contains(spelling))
            spellings << spelling;
    constexpr qsizetype Part = 500;
    for (qsizetype first = 0; first < writes.Deliveries.size(); first += Part) {
        // Bound in the order of the places in the query: supplier, spellings, product codes. That
        // makes at most 1 + 5 + 500 values for a part.
        QVariantList values{supplier};
        for (const QString& spelling : spellings)
            values << spelling;
        const QList<Price_Delivery> part = writes.Deliveries.mid(first, Part);
        for (const Price_Delivery& d : part)
            values << d.Product;
        read.Each(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %4%7 AND %1")
                          .arg(Q(QStringLiteral("KodProd")), Q(QStringLiteral("Price")), Q(QStringLiteral("EdI")),
                               Q(QStringLiteral("Date")), Q(Price_Table_Name()), Q(QStringLiteral("ID_Sel")),
                               In_Places(spellings.size()))
                      + In_Places(part.size()),
                  values, [&](const clsSelect_Row& row) {
                      // The text in the query only narrows the rows; the value reader's date
                      // decides. A row without a readable product or price cannot equal a delivery
                      // and is dropped.
                      const std::optional<long long> product = Code_Or_None(row.Value(0));
                      const std::optional<double> price = Number_Or_None(row.Value(1));
                      if (product && price && Date_Or_None(row.Value(3)) == date)
                          recorded[*product].append({*price, Code_Or_None(row.Value(2)).value_or(0)});
                  });
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(Q(Price_Table_Name()), Q(QStringLiteral("KodProd")), Q(QStringLiteral("ID_Sel")),
                                    Q(QStringLiteral("Kol")), Q(QStringLiteral("Price")), Q(QStringLiteral("Nac")),
                                    Q(QStringLiteral("Date")), Q(QStringLiteral("EdI")));
    const QString date_text = date.toString(Date_Format);
    // Compares with what was in the table before this loop; the deliveries written here are not
    // added to the recorded ones.
    for (const Price_Delivery& d : writes.Deliveries) {
        // Price and unit must both agree, as the same number for another unit is another price. A
        // different markup alone does not make a new delivery.
        bool found = false;
        for (const auto& [price, unit] : recorded.value(d.Product))
            found = found || (unit == d.Unit && Same_Price(price, d.Price));
        if (found) {
            ++stored.Recorded;
            continue;
        }
        // The empty QVariant stores NULL as the quantity. The values follow the column order of
        // the INSERT text.
        trans.Execute(insert, {d.Product, supplier, QVariant(), d.Price, d.Nac, date_text, d.Unit});
        ++stored.Written;
    }
    if (!writes.Choices.isEmpty()) {
        // Has to run before the read below, which would fail without the table.
        trans.Execute(Supplier_Articles_Create_Sql());
        // The remembered rows are read once and grouped by key in memory, so that old and new rows
        // are folded by the same function instead of by the engine's own comparison.
        QHash<QString, QList<qint64>> ids;
        read.Each(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                      .arg(Q(QStringLiteral("ID")), Q(QStringLiteral("Article")), Q(QStringLiteral("Name")),
                           Q(Supplier_Articles_Table_Name()), Q(QStringLiteral("ID_Sel"))),
                  {supplier}, [&](const clsSelect_Row& row) {
                      ids[Choice_Key(row.Text(1).trimmed(), row.Text(2))].append(row.Value(0).toLongLong());
                  });
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                   .arg(Q(Supplier_Articles_Table_Name()), Q(QStringLiteral("ID")));
        const QString add = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                                .arg(Q(Supplier_Articles_Table_Name()), Q(QStringLiteral("ID_Sel")),
                                     Q(QStringLiteral("Article")), Q(QStringLiteral("Name")), Q(QStringLiteral("KodProd")));
        for (const Supplier_Choice& choice : writes.Choices) {
            const QString key = Choice_Key(choice.Article.trimmed(), choice.Name);
            // Taking the list out of the hash means that a second choice with the same key does
            // not delete the same rows again; it only adds its own row, and loading in order of
            // "ID" lets the later one win.
            for (const qint64 id : ids.take(key))
                trans.Execute(remove, {id});
            // The text keeps its letter case in the table; case is folded only when keys are made.
            trans.Execute(add, {supplier, choice.Article.trimmed(), choice.Name.simplified(), choice.Product});
        }
    }
    trans.Commit();
    return stored;
}

// A dish is taken whole as soon as one of its lines uses a wanted product, because the report
// needs the cost of the entire dish. Lines without a whole-number code are left out, and an empty
// product list gives no dishes.
QList<Weighed_Dish> Read_Weighed_Dishes(const QList<qint64>& products)
{
    const QSet<qint64> wanted(products.cbegin(), products.cend());
    QList<Weighed_Dish> dishes;
    for (const Recipe_Base& base : Load_Bases()) {
        for (const Dish& dish : Load_Dishes(base.Table)) {
            Weighed_Dish weighed{base.Name, dish.Name, {}};
            bool uses = false;
            for (const Dish_Line& line : dish.Lines) {
                const std::optional<long long> code = Text_To_Whole(line.Code);
                if (!code)
                    continue;
                uses = uses || wanted.contains(*code);
                weighed.Lines.append({*code, Mass_Or_None(line.Gross).value_or(0)});
            }
            if (uses)
                dishes.append(weighed);
        }
    }
    return dishes;
}

// Prices are looked up for the other ingredients of the dishes too, not just the products given,
// or their lines would count as costing nothing. The products are added separately because one of
// them may be in no dish; the set drops repeated codes.
Price_Lookup Costing_Prices(const QList<Weighed_Dish>& dishes, const QList<qint64>& products)
{
    QSet<qint64> codes(products.cbegin(), products.cend());
    for (const Weighed_Dish& dish : dishes)
        for (const auto& [code, gross] : dish.Lines)
            codes.insert(code);
    return Find_Prod_Prices(std::vector<long long>(codes.cbegin(), codes.cend()), 0, Get_Global_Nac());
}
