#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A base folder with a fresh set of the three database files in its data subfolder, named by
// the shared values (resolve the folders first).
class clsTest_Bases
{
public:
    // menu_with_code_dish false makes the menu table of old installations (without "Code_Dish"
    // and "Num_Dish"); menu_rows rows are
    // stored in it.
    explicit clsTest_Bases(bool menu_with_code_dish = true, int menu_rows = 0);

    bool Is_Valid() const { return m_Valid; }
    QString Error() const { return m_Error; }
    QString Root() const { return m_Dir.path(); }
    QString Data_Folder() const;
    QString File_Path(const QString& file_name) const;

private:
    QTemporaryDir m_Dir;
    bool m_Valid = false;
    QString m_Error;
};

// Each file of a folder (and its subfolders) by relative path, with a digest of its content.
QMap<QString, QByteArray> Folder_Snapshot(const QString& folder);
