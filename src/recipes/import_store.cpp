/*
 * Builds the lookup data for a recipe import: one ordered query joins prices to their units and
 * fills a map from product code to mass unit, then the remembered names are added.
 */
#include "recipes/import_store.h"

#include "data/read_rows.h"
#include "data/tables.h"
#include "model/value_reader.h"
#include "products/import_products.h"

namespace {

constexpr int Costing = 1;

QString Q(const QString& name) { return Quote_Ident(name); }

}

Import_Memory Load_Import_Memory()
{
    Import_Memory memory;
    clsRead read(Costing);
    read.Each(QStringLiteral("SELECT p.%1, e.%2, e.%3 FROM %4 AS p JOIN %5 AS e ON e.%6 = p.%7 WHERE p.%8 > 0 "
                             "ORDER BY p.%6")
                  .arg(Q(QStringLiteral("KodProd")), Q(QStringLiteral("Pref")), Q(QStringLiteral("Koef")),
                       Q(Price_Table_Name()), Q(EDI_Table_Name()), Q(QStringLiteral("ID")), Q(QStringLiteral("EdI")),
                       Q(QStringLiteral("ID_Sel"))),
              {}, [&](const clsSelect_Row& row) {
                  const std::optional<long long> code = Read_Code(row.Value(0));
                  // Rows come ordered by the price row's ID, so skipping a code already listed
                  // keeps its first usable row; rows with a blank unit don't claim the code.
                  if (!code || memory.Units.contains(*code) || row.Text(1).trimmed().isEmpty())
                      return;
                  const std::optional<double> koef = Read_Number(row.Value(2));
                  memory.Units.insert(*code, Mass_Unit_Of(row.Text(1), koef.value_or(1)));
              });
    memory.Remembered = Load_Import_Names();
    return memory;
}
