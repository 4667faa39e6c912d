/*
 * Sets up the program's three bases as schemas on a PostgreSQL server, either from the statements
 * for their kind or by copying the SQLite files. A copy first checks every file and schema, then
 * takes the bases one by one: a read transaction on the file, a write transaction on the server,
 * tables with their rows, indexes, commit. Each table is checksummed on both sides before the next
 * is begun. If a base fails, the schemas already committed in this run are dropped and the error
 * is thrown again with a wider message.
 */
#include "data/server_bases.h"

#include "data/postgres_engine.h"
#include "data/read_rows.h"
#include "data/sqlite_connection.h"
#include "data/sqlite_engine.h"
#include "data/tables.h"
#include "model/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace Engine {

namespace {

struct Base_Of_File
{
    QString File;
    Base_File Kind;
};

QList<Base_Of_File> Bases()
{
    return {{Calc_Base_File_Name(), Base_File::Calc}, {Prod_Base_File_Name(), Base_File::Prod}, {Bl_List_File_Name(), Base_File::Bl}};
}

QStringList Table_List(clsEngine& engine)
{
    QStringList names;
    engine.Each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_*'"), {},
                [&names](const clsSelect_Row& row) { names << row.Text(0); });
    return names;
}

void Refuse_Filled(clsEngine& engine, const QString& schema, const Server_Settings& server)
{
    if (!Table_List(engine).isEmpty())
        Raise(Invalid_Argument, QStringLiteral("На сервере (%1) уже есть база \"%2\"; ничего не изменено.").arg(Server_Name(server), schema));
}

// The value as both engines give it back, for the checksum: a real number in full.
QByteArray Checksum_Text(const QVariant& value)
{
    // A null gets a mark of its own, so that it does not sum like an empty text.
    if (value.isNull())
        return QByteArrayLiteral("\x01");
    // Seventeen significant digits tell any two doubles apart: 0.1 becomes 0.10000000000000001.
    if (value.typeId() == QMetaType::Double)
        return QByteArray::number(value.toDouble(), 'g', 17);
    return value.toString().toUtf8();
}

struct Table_Sum
{
    qlonglong Rows = 0;
    QByteArray Sum;
};

// The sum depends on the order of the rows, so the query must sort them alike on both engines.
Table_Sum Sum_Rows(clsEngine& engine, const QString& query)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Table_Sum sum;
    engine.Each(query, {}, [&](const clsSelect_Row& row) {
        ++sum.Rows;
        for (int c = 0; c < row.Column_Count(); ++c) {
            // The marks after each value and row keep the borders in the sum: without them "ab",
            // "c" would hash like "a", "bc".
            hash.addData(Checksum_Text(row.Value(c)));
            hash.addData(QByteArrayView("\x02", 1));
        }
        hash.addData(QByteArrayView("\x03", 1));
    });
    sum.Sum = hash.result();
    return sum;
}

struct Column
{
    QString Name;
    QString Type;
    bool Auto_Key = false;
    bool Not_Null = false;
};

// The column type on the server from the declared type, by SQLite's affinity rules.
QString Server_Type(const QString& declared)
{
    const QString type = declared.toUpper();
    // INT is tested first, as SQLite does: "FLOATING POINT" contains it and becomes INTEGER.
    if (type.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("TEXT");
}

// One base's copy inside the server's transaction; the file is read in one read transaction.
QList<Table_Copy> Copy_Base(clsEngine& file, clsEngine& target, const std::function<void(const QString&)>& progress)
{
    QList<Table_Copy> copied;
    QList<QVariantList> tables;
    file.Each(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_*' ORDER BY rowid"),
              {}, [&tables](const clsSelect_Row& row) { tables.append({row.Text(0), row.Text(1)}); });
    for (const QVariantList& table : tables) {
        const QString name = table[0].toString();
        const bool autoincrement = table[1].toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        QList<Column> columns;
        file.Each(QStringLiteral("SELECT name, type, pk, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {name},
                  [&](const clsSelect_Row& row) {
                      const QString type = Server_Type(row.Text(1));
                      // pk is the column's place in the primary key counted from 1, and 0 for a
                      // column outside it.
                      columns.append({row.Text(0), type,
                                      autoincrement && row.Number(2) == 1 && type == QLatin1String("INTEGER"),
                                      row.Number(3) == 1});
                  });
        QStringList definitions, names, places;
        bool has_key = false;
        for (const Column& column : columns) {
            definitions << Quote_Ident(column.Name) + u' '
                               + (column.Auto_Key ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : column.Type)
                               + (column.Not_Null && !column.Auto_Key ? QStringLiteral(" NOT NULL") : QString());
            names << Quote_Ident(column.Name);
            places << QStringLiteral("?");
            has_key = has_key || column.Auto_Key;
        }
        target.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote_Ident(name), definitions.join(u", ")), {});
        // The file's row numbers keep the rows' order; where the automatic key is the row
        // number, it is copied as it stands.
        const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u", "), Quote_Ident(name));
        // Without an automatic key the file's row number is written into rowid explicitly, so that
        // ORDER BY rowid gives the same order on both sides. The select for the checksum was built
        // before this and covers the declared columns only.
        if (!has_key) {
            names << QStringLiteral("rowid");
            places << QStringLiteral("?");
        }
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote_Ident(name), names.join(u", "), places.join(u", "));
        qlonglong last = 0;
        // names may by now end in rowid; mid cuts it off, and the query adds rowid itself as the
        // last column, at index columns.size().
        file.Each(QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY rowid").arg(QStringList(names.mid(0, columns.size())).join(u", "),
                                                                                Quote_Ident(name)),
                  {}, [&](const clsSelect_Row& row) {
                      QVariantList values;
                      for (int c = 0; c < int(columns.size()); ++c)
                          values << row.Value(c);
                      if (!has_key)
                          values << row.Value(int(columns.size()));
                      last = std::max(last, qlonglong(row.Number(int(columns.size()))));
                      target.Execute(insert, values);
                  });
        // A key once given is never given again: the next one follows the file's highest.
        if (has_key) {
            // sqlite_sequence remembers the keys of deleted rows too: with 7 the highest row left
            // and seq 9, last becomes 9.
            file.Each(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {name},
                      [&last](const clsSelect_Row& row) { last = std::max(last, qlonglong(row.Number(0))); });
        }
        QString key_column;
        for (const Column& column : columns)
            if (column.Auto_Key)
                key_column = column.Name.toLower();
        // The last argument says whether the value is already used: with last 9 the next number is
        // 10, while an empty table with no keys given passes 1 and false and so starts at 1. The
        // table name is quoted because the function parses it as an identifier; the column name is
        // taken literally.
        target.Execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, ?)"),
                       {Quote_Ident(name.toLower()), has_key ? key_column : QStringLiteral("rowid"), std::max<qlonglong>(last, 1),
                        last > 0});
        // Both sums are read inside the open transactions, so the server's side sees the rows just
        // inserted, though they are not yet committed.
        const Table_Sum from = Sum_Rows(file, select);
        const Table_Sum to = Sum_Rows(target, select);
        if (from.Rows != to.Rows || from.Sum != to.Sum)
            Raise(Invalid_Argument,
                  QStringLiteral("Таблица \"%1\" на сервере не совпала с файлом: строк в файле %2, на сервере %3%4.")
                      .arg(name, QString::number(from.Rows), QString::number(to.Rows),
                           from.Rows == to.Rows ? QStringLiteral(", различаются значения") : QString()));
        copied.append({name, to.Rows});
        if (progress)
            progress(name);
    }
    // Indexes come after all the rows, so the inserts need not maintain them. Those SQLite makes
    // for its own constraints have no SQL text and are left out.
    file.Each(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), {},
              [&target](const clsSelect_Row& row) { target.Execute(row.Text(0), {}); });
    return copied;
}

using Closer = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

}

void Create_Server_Bases(const Server_Settings& server)
{
    for (const Base_Of_File& base : Bases()) {
        const QString schema = Schema_Of_File(base.File);
        clsPostgres_Engine engine(server, schema, true);
        engine.Begin_Write();
        Refuse_Filled(engine, schema, server);
        for (const QString& statement : Create_Statements(base.Kind))
            engine.Execute(statement, {});
        engine.Commit();
    }
}

QList<Table_Copy> Copy_Bases_To_Server(const QString& data_folder, const Server_Settings& server,
                                       const std::function<void(const QString&)>& progress)
{
    const QDir dir(data_folder);
    // A pass over all the bases before any is copied: if the third file is missing, the first two
    // are not copied either.
    for (const Base_Of_File& base : Bases()) {
        if (!QFile::exists(dir.filePath(base.File)))
            Raise(Invalid_Argument, QStringLiteral("Нет файла базы: %1").arg(dir.filePath(base.File)));
        clsPostgres_Engine engine(server, Schema_Of_File(base.File), true);
        Refuse_Filled(engine, Schema_Of_File(base.File), server);
    }
    QList<Table_Copy> copied;
    QStringList done;
    try {
        for (const Base_Of_File& base : Bases()) {
            const QString path = dir.filePath(base.File);
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
            // SQLite can hand back a handle even when opening fails, so it is owned before rc is
            // looked at.
            Closer db(raw, sqlite3_close);
            if (rc != SQLITE_OK)
                Raise_Sqlite(raw, rc);
            Prepare_Connection(raw);
            {
                clsSqlite_Engine file(raw);
                clsPostgres_Engine target(server, Schema_Of_File(base.File));
                // One read transaction spans the copying and the checksums, so a write by another
                // program in between cannot make them differ.
                file.Begin_Read();
                target.Begin_Write();
                // Asked again within the write transaction, as the schema may have been filled
                // since the first pass.
                Refuse_Filled(target, Schema_Of_File(base.File), server);
                copied << Copy_Base(file, target, progress);
                target.Commit();
                file.Rollback();
            }
            // Noted only after its commit: if the second base is refused as filled, only the first
            // is dropped and the tables found in the second stay.
            done << Schema_Of_File(base.File);
        }
    } catch (const clsError& error) {
        // The bases copied before the failure go again, so that the copy can be tried anew.
        for (const QString& schema : done) {
            // A failed drop is passed over, so that the remaining schemas are still tried and the
            // first error is the one reported.
            try {
                clsPostgres_Engine engine(server, schema);
                engine.Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Quote_Ident(schema)), {});
            } catch (const clsError&) {
            }
        }
        throw clsError(error.Number(), QStringLiteral("Базы не перенесены на сервер (%1): %2").arg(Server_Name(server), error.Description()),
                       error.Source());
    }
    return copied;
}

}
