// The daily menu file written for two meals and read back by openpyxl: the heading cells, a row
// per dish, the meals' and the day's totals, a dish without all nutrients noted; a file that
// cannot be written refused with the old one left whole.

#include "nutrition/daily_menu_file.h"

#include "model/error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Read_Back(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("KOLMIRT_READ_DAILY"), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

clsDaily_Menu Two_Meals()
{
    clsDaily_Menu menu;
    menu.School = QStringLiteral("МБОУ «Школа №5»");
    menu.Department = QStringLiteral("Корпус 1");
    menu.Date = QDate(2027, 1, 20);
    menu.Rows = {
        {"Завтрак", "гор.блюдо", "182", "Каша манная молочная", 200, 21.5, {6.1, 5.2, 30.4, 193.8, {}}},
        {"Завтрак", "гор.напиток", "868", "Какао с молоком", 200, 15.25, {4, 3.5, 20, 127.5, {}}},
        {"Обед", "1 блюдо", "110", "Борщ", 260, 35, {2.5, 5, 12.5, 105, {"Мята"}}},
    };
    return menu;
}

}

class tstDaily_Menu_File : public QObject
{
    Q_OBJECT

private slots:
    void Name()
    {
        QCOMPARE(Daily_File_Name(QDate(2027, 1, 20)), QStringLiteral("2027-01-20-sm.xlsx"));
        QCOMPARE(Daily_File_Name(QDate(2024, 9, 2)), QStringLiteral("2024-09-02-sm.xlsx"));
    }

    void Read_By_Openpyxl()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(Daily_File_Name(QDate(2027, 1, 20)));
        Write_Daily_Menu_File(path, Two_Meals());
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        const QStringList expected = {
            "Школа|МБОУ «Школа №5»||Отд./корп|Корпус 1|||День|20.01.2027",
            "Прием пищи|Раздел|№ рец.|Блюдо|Выход, г|Цена|Калорийность|Белки|Жиры|Углеводы|Примечание",
            "Завтрак|гор.блюдо|182|Каша манная молочная|200|21.5|193.8|6.1|5.2|30.4",
            "Завтрак|гор.напиток|868|Какао с молоком|200|15.25|127.5|4|3.5|20",
            // 21,5 + 15,25; 193,8 + 127,5; 6,1 + 4; 5,2 + 3,5; 30,4 + 20.
            "Завтрак|||Итого||36.75|321.3|10.1|8.7|50.4",
            "Обед|1 блюдо|110|Борщ|260|35|105|2.5|5|12.5|Нет данных о пищевой ценности: Мята",
            "Обед|||Итого||35|105|2.5|5|12.5|Нет данных о пищевой ценности: Мята",
            "|||Итого за день||71.75|426.3|12.6|13.7|62.9|Нет данных о пищевой ценности: Мята",
        };
        const QStringList read = Read_Back(path);
        QVERIFY2(read.size() > 1, qPrintable(read.join(u'\n')));
        QCOMPARE(read, expected);

        // Written again over the old one, it replaces it.
        clsDaily_Menu one = Two_Meals();
        one.Rows.resize(1);
        one.Department.clear();
        Write_Daily_Menu_File(path, one);
        const QStringList again = Read_Back(path);
        QCOMPARE(again.first(), QStringLiteral("Школа|МБОУ «Школа №5»||Отд./корп||||День|20.01.2027"));
        // The heading, the column names, the dish, its meal's total, the day's.
        QCOMPARE(again.size(), 5);
    }

    void Not_Writable()
    {
        QTemporaryDir dir;
        // A folder where the file should be: the old "file" stays, the refusal names the file.
        const QString path = dir.filePath(QStringLiteral("2027-01-20-sm.xlsx"));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        try {
            Write_Daily_Menu_File(path, Two_Meals());
            QFAIL("written over a folder");
        } catch (const clsError& e) {
            QVERIFY2(e.Description().startsWith(QStringLiteral("Файл «2027-01-20-sm.xlsx» не удалось записать")),
                     qPrintable(e.Description()));
        }
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }
};

QTEST_GUILESS_MAIN(tstDaily_Menu_File)
#include "test_daily_menu_file.moc"
