/*
 * Builds a throwaway set of database files for a test and takes digests of folders so that two
 * states can be compared. The constructor does all the work in order: data folder, base files,
 * then the menu rows if some are asked for. The first step that fails ends it with the reason in
 * m_Error and m_Valid still false, so Is_Valid is to be asked before the files are used. The files
 * lie in m_Dir and go with the object.
 */
#include "support/test_bases.h"

#include "data/tables.h"
#include "model/shared_values.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

clsTest_Bases::clsTest_Bases(bool menu_with_code_dish, int menu_rows)
{
    if (!QDir(m_Dir.path()).mkpath(QStringLiteral("DB"))) {
        m_Error = QStringLiteral("cannot make the data folder");
        return;
    }
    Create_Options options;
    options.Menu_With_Code_Dish = menu_with_code_dish;
    options.Menu_With_Num_Dish = menu_with_code_dish;
    if (!Create_Base_Files(Data_Folder(), &m_Error, options))
        return;
    if (menu_rows > 0) {
        clsBase_Writer writer;
        if (!writer.Open(File_Path(Calc_Base_File_Name()))) {
            m_Error = writer.Error();
            return;
        }
        // Counting from 1 makes the rows differ only in name and code: menu_rows 2 gives "Борщ 1"
        // with KodProd 1 and "Борщ 2" with 2.
        for (int i = 1; i <= menu_rows; ++i) {
            const qint64 id = writer.Insert(Menu_Table_Name(),
                                            {QStringLiteral("Date"), QStringLiteral("ID_Real"), QStringLiteral("NameMenu"),
                                             QStringLiteral("NameBl"), QStringLiteral("Out"), QStringLiteral("KodProd")},
                                            {QStringLiteral("01.02.2024"), 1, QStringLiteral("Основное меню"),
                                             QStringLiteral("Борщ %1").arg(i), 250.0, i});
            if (id < 0) {
                m_Error = writer.Error();
                return;
            }
        }
        if (!writer.Commit()) {
            m_Error = writer.Error();
            return;
        }
    }
    m_Valid = true;
}

QString clsTest_Bases::Data_Folder() const { return m_Dir.path() + QStringLiteral("/DB"); }

QString clsTest_Bases::File_Path(const QString& file_name) const
{
    return Data_Folder() + QLatin1Char('/') + file_name;
}

QMap<QString, QByteArray> Folder_Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that won't open keeps its entry, so it still differs from a missing one.
        QByteArray digest = "unreadable";
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        // Relative keys let snapshots of folders with different roots be compared.
        files.insert(QDir(folder).relativeFilePath(path), digest);
    }
    return files;
}
