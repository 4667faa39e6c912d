#pragma once

// A fresh set of the three database files in a temporary folder, with the default base names,
// rows added through the bases tool's writer and the files connected as the start-up does:
// what the window and store tests of each folder build their own rows on. In a test's server
// run (support/test_server.h) the files, rows and all, are moved to a database of the test's
// own on the server when they are connected, and the connections go there.

#include "support/test_bases.h"
#include "support/test_server.h"

#include "data/server_bases.h"
#include "model/error.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class clsConnected_Test_Bases
{
public:
    clsConnected_Test_Bases()
    {
        Set_Default_Base_Names();
        m_Bases = std::make_unique<clsTest_Bases>();
        Bases_Dir = m_Bases->Root();
        Data_Subdir = QStringLiteral("DB");
    }
    ~clsConnected_Test_Bases()
    {
        Init_Base_List();
        m_Server.reset();
    }
    clsConnected_Test_Bases(const clsConnected_Test_Bases&) = delete;
    clsConnected_Test_Bases& operator=(const clsConnected_Test_Bases&) = delete;

    // False once the files or any row could not be made; Error says why.
    bool Is_Valid() const { return m_Bases->Is_Valid() && m_Error.isEmpty(); }
    QString Error() const { return m_Error.isEmpty() ? m_Bases->Error() : m_Error; }
    QString File_Path(const QString& file) const { return m_Bases->File_Path(file); }
    QString Root() const { return m_Bases->Root(); }

    // A recipe base listed in the table of bases; its table is made unless make_table is false.
    void Base(const QString& name, const QString& table, bool make_table = true)
    {
        if (make_table) {
            QString error;
            if (!Create_Dish_Table(File_Path(Bl_List_File), table, &error))
                m_Error = error;
        }
        Insert(Bl_List_File, Bl_Bases_Table_Name(), {"BD_Name", "BD_Table"}, {name, table});
    }

    // Opens the three files as connections 1, 2, 3, as the start-up does.
    void Connect()
    {
        Init_Base_List();
        if (Testing_On_Server()) {
            m_Server.reset();
            m_Server = std::make_unique<clsTest_Server>();
            if (!m_Server->Is_Valid()) {
                m_Error = m_Server->Error();
                return;
            }
            try {
                Engine::Copy_Bases_To_Server(m_Bases->Data_Folder(), m_Server->Settings());
            } catch (const clsError& e) {
                m_Error = e.Description();
                return;
            }
        }
        Connect_Base(Calc_Base_File, Nakl_Table_Name());
        Connect_Base(Prod_Base_File, Prod_Table_Name());
        Connect_Base(Bl_List_File, Bl_Bases_Table_Name());
    }

protected:
    // A row in a table of one of the files (named as Calc_Base_File and the others); its row
    // id, or -1 with the failure kept for Error.
    qint64 Insert(const QString& file, const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QString error;
        const qint64 id = Write_Row(File_Path(file), table, columns, values, error);
        if (id < 0)
            m_Error = error;
        return id;
    }

    // The same for any database file, the failure going to `error`.
    static qint64 Write_Row(const QString& file_path, const QString& table, const QStringList& columns,
                            const QVariantList& values, QString& error)
    {
        clsBase_Writer writer;
        qint64 id = -1;
        if (!writer.Open(file_path) || (id = writer.Insert(table, columns, values)) < 0 || !writer.Commit()) {
            error = writer.Error();
            return -1;
        }
        return id;
    }

private:
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<clsTest_Server> m_Server;
    QString m_Error;
};
