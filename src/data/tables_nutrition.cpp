// The tables of nutrition: nutrients per product (product database), the heat-treatment losses
// and menu section of each dish and the named loss presets (recipe-base file), the norms per
// age group and meal and each sale point's school (costing database). They are new beside the
// old tables, keyed to them by product code, dish table and name, and sale point "ID": a set
// made before them, or elsewhere, opens as it is and gets them when a first value is stored.

#include "data/tables.h"

#include "data/read_rows.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

QString Prod_Nutrients_Table_Name() { return QStringLiteral("Prod_Nutrients"); }
QString Dish_Nutrition_Table_Name() { return QStringLiteral("Dish_Nutrition"); }
QString Loss_Presets_Table_Name() { return QStringLiteral("Loss_Presets"); }
QString Nutrition_Norms_Table_Name() { return QStringLiteral("Nutrition_Norms"); }
QString Sale_Point_School_Table_Name() { return QStringLiteral("Sale_Point_School"); }

QStringList Nutrition_Create_Sql(Base_File file, bool indexed)
{
    const auto table = [](const QString& name, const QStringList& columns) {
        QStringList definitions;
        for (const QString& column : columns) {
            const qsizetype space = column.indexOf(u' ');
            definitions << Quote_Ident(column.left(space)) + column.mid(space);
        }
        return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(Quote_Ident(name), definitions.join(u", "));
    };
    // A product's or a dish's row found by its key however many rows the table holds.
    const auto index = [indexed](const QString& name, const QStringList& columns) {
        if (!indexed)
            return QString();
        QStringList quoted;
        for (const QString& column : columns)
            quoted << Quote_Ident(column);
        return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
            .arg(Quote_Ident(name + u'_' + columns.join(u'_')), Quote_Ident(name), quoted.join(QStringLiteral(", ")));
    };
    QStringList statements;
    switch (file) {
    case Base_File::Prod:
        // Per 100 g of the edible part; "Kcal" null: worked out from the three nutrients.
        statements = {table(Prod_Nutrients_Table_Name(),
                      {"KodProd INTEGER NOT NULL", "Protein REAL", "Fat REAL", "Carb REAL", "Kcal REAL"}),
                index(Prod_Nutrients_Table_Name(), {"KodProd"})};
        break;
    case Base_File::Bl:
        statements = {table(Dish_Nutrition_Table_Name(), {"BD_Table TEXT NOT NULL", "NameBl TEXT NOT NULL", "Section TEXT",
                                                    "Loss_P REAL", "Loss_F REAL", "Loss_C REAL"}),
                index(Dish_Nutrition_Table_Name(), {"NameBl", "BD_Table"}),
                table(Loss_Presets_Table_Name(),
                      {"Num INTEGER NOT NULL", "Name TEXT NOT NULL", "Loss_P REAL", "Loss_F REAL", "Loss_C REAL"})};
        break;
    case Base_File::Calc:
        statements = {table(Nutrition_Norms_Table_Name(), {"Age_Group TEXT NOT NULL", "Meal TEXT NOT NULL", "Kcal REAL",
                                                     "Protein REAL", "Fat REAL", "Carb REAL"}),
                table(Sale_Point_School_Table_Name(),
                      {"ID_Real INTEGER NOT NULL", "School TEXT", "Department TEXT", "Age_Group TEXT"}),
                index(Sale_Point_School_Table_Name(), {"ID_Real"})};
        break;
    }
    statements.removeAll(QString());
    return statements;
}

bool Create_Nutrition_Tables(const QString& data_folder, QString* error, bool indexed)
{
    static std::atomic<int> counter{0};
    const QDir dir(data_folder);
    const std::pair<QString, Base_File> files[] = {{Calc_Base_File_Name(), Base_File::Calc},
                                                   {Prod_Base_File_Name(), Base_File::Prod},
                                                   {Bl_List_File_Name(), Base_File::Bl}};
    for (const auto& [name, kind] : files) {
        const QString connection = QStringLiteral("kolmirt_nutrition_%1").arg(++counter);
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(dir.filePath(name));
            ok = db.open();
            if (ok) {
                QSqlQuery query(db);
                for (const QString& sql : Nutrition_Create_Sql(kind, indexed))
                    ok = ok && query.exec(sql);
                if (!ok && error)
                    *error = QStringLiteral("%1: %2").arg(dir.filePath(name), query.lastError().text());
            } else if (error) {
                *error = QStringLiteral("%1: %2").arg(dir.filePath(name), db.lastError().text());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!ok)
            return false;
    }
    return true;
}
