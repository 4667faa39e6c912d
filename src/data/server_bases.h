#pragma once

// The three bases kept on a PostgreSQL server, each in a schema of one database named after
// its file (data/engine.h): made empty, or filled from the files of a data folder.

#include "data/engine.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Engine {

// Makes the three schemas with their empty tables, each in one transaction. A base the server
// already holds tables of is refused, touching nothing. Throws clsError.
void Create_Server_Bases(const Server_Settings& server);

// What the copy of one table found.
struct Table_Copy
{
    QString Table;
    qlonglong Rows = 0;
};

// Copies the three bases of the data folder to the server: each base in one transaction, its
// tables made there with the columns and column types of the file and its rows in stored
// order; then, before the transaction commits, every table's rows are counted and their
// checksum (the values of each row in order) compared with the file's. A base the server
// already holds tables of is refused. The files are only read. Throws clsError naming the
// base and table that differ; a base whose copy failed is left on the server as it was.
// progress (when given) hears each table as it is done.
QList<Table_Copy> Copy_Bases_To_Server(const QString& data_folder, const Server_Settings& server,
                                       const std::function<void(const QString&)>& progress = {});

}
