#pragma once

// What the files of the table layouts share: a private connection to one file, and the error
// text handed back.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>

void Set_Error(QString* error, const QString& text);
// Runs the statement; false with the engine's text in error when it fails.
bool Exec(QSqlQuery& query, const QString& sql, QString* error);
// The statements that make a recipe table of that name with (indexed) its indexes.
QStringList Dish_Table_Sql(const QString& table_name, bool indexed);

// A private connection to one file, closed and unregistered when it goes out of scope.
// Queries on it must be destroyed before it is.
class clsFile_Connection
{
public:
    explicit clsFile_Connection(const QString& file_path)
    {
        static std::atomic<int> counter{0};
        m_Name = QStringLiteral("kolmirt_tables_%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_Name);
        db.setDatabaseName(file_path);
        if (!db.open())
            m_Error = db.lastError().text();
    }
    ~clsFile_Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_Name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_Name);
    }
    clsFile_Connection(const clsFile_Connection&) = delete;
    clsFile_Connection& operator=(const clsFile_Connection&) = delete;

    bool Is_Open() const { return m_Error.isEmpty(); }
    QString Error() const { return m_Error; }
    QSqlDatabase Db() const { return QSqlDatabase::database(m_Name, false); }

private:
    QString m_Name;
    QString m_Error;
};

