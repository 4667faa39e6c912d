/*
 * Checks the settings store on a real INI file: values saved, read and deleted by section number
 * or caption, names and menu template numbers resolved from them, a damaged file repaired and a
 * failed write reported. Before each test and each table row init() makes a new clsTemp_Settings,
 * and cleanup() drops it. Tests look at the file past the store through QSettings or QFile, to see
 * what was really written. Resolve_Folders() and Read_Menu_Template_Settings() leave their results
 * in shared globals, so a test calls them after saving its keys and compares the globals
 * afterwards.
 */
#include "settings/settings_store.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_support.h"

#include <QSettings>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// Lets a column of a test table hold the address of a global string, as Stored_Names_data needs.
Q_DECLARE_METATYPE(QString*)

class tstSettings_Store : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;

    // Reads the file past the store, so a wrong group name in the store cannot hide behind a
    // matching wrong read. The argument is group and key joined by a slash, such as "Calc/flag";
    // an absent key gives an invalid QVariant.
    static QVariant Stored(const QString& group_and_key)
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).value(group_and_key);
    }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
    }
    // Qt Test calls this after a failed test too, so the temporary settings do not outlive their
    // row.
    void cleanup() { m_Settings.reset(); }

    // The section numbers have gaps: 4 and 11 to 14 name nothing and are refused in the next test.
    void Section_Names_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Data";
        QTest::newRow("1") << 1 << "Documents";
        QTest::newRow("2") << 2 << "Bl";
        QTest::newRow("3") << 3 << "Prod";
        QTest::newRow("5") << 5 << "MB";
        QTest::newRow("6") << 6 << "Language";
        QTest::newRow("7") << 7 << "Losses";
        QTest::newRow("8") << 8 << "HelpSystem";
        QTest::newRow("9") << 9 << "User";
        QTest::newRow("10") << 10 << "UserInterface";
        QTest::newRow("15") << 15 << "Calc";
        QTest::newRow("16") << 16 << "ШаблонМеню";
    }
    void Section_Names()
    {
        QFETCH(int, section);
        QFETCH(QString, name);
        QCOMPARE(Section_Name(section), name);
        // The value carries the section number, so a value that landed in another section would
        // not match.
        Reg_Save(section, QStringLiteral("Ключ"), QStringLiteral("значение %1").arg(section));
        QCOMPARE(Stored(name + QStringLiteral("/Ключ")).toString(), QStringLiteral("значение %1").arg(section));
        QCOMPARE(Reg_Get(section, QStringLiteral("Ключ"), QStringLiteral("нет")), QStringLiteral("значение %1").arg(section));
        Reg_Delete(section, QStringLiteral("Ключ"));
        // An invalid QVariant shows that the key itself is gone, not merely emptied; the default
        // returned below depends on that.
        QVERIFY(!Stored(name + QStringLiteral("/Ключ")).isValid());
        QCOMPARE(Reg_Get(section, QStringLiteral("Ключ"), QStringLiteral("нет")), QStringLiteral("нет"));
    }

    void Unknown_Section_Refused_data()
    {
        QTest::addColumn<int>("section");
        // The gaps inside the range, the first number past its end and a negative one.
        for (int section : {4, 11, 12, 13, 14, 17, -1})
            QTest::newRow(qPrintable(QString::number(section))) << section;
    }
    void Unknown_Section_Refused()
    {
        QFETCH(int, section);
        // Asking for the name of an unknown section gives an empty string and does not throw; only
        // reading, saving and deleting do.
        QVERIFY(Section_Name(section).isEmpty());
        // The try stands inside the loop because each of the three operations must throw by
        // itself: 0 reads, 1 saves, 2 deletes.
        for (int operation = 0; operation < 3; ++operation) {
            try {
                if (operation == 0)
                    Reg_Get(section, QStringLiteral("k"), QStringLiteral("d"));
                else if (operation == 1)
                    Reg_Save(section, QStringLiteral("k"), QStringLiteral("v"));
                else
                    Reg_Delete(section, QStringLiteral("k"));
                // Reached only when the operation did not throw. QFAIL records the failure and
                // returns from the test.
                QFAIL("an unknown section was accepted");
            } catch (const clsError& error) {
                QCOMPARE(error.Number(), Err::Invalid_Argument);
            }
        }
        // The refused save must not have left a key behind, under an empty group name for
        // instance.
        QVERIFY(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).allKeys().isEmpty());
    }

    // Whatever type is saved, text comes back: booleans as "True" and "False", doubles with a
    // decimal comma. 1234567.25 gives "1234567,25", without thousands separators or an exponent.
    void Values_Stored_As_Text()
    {
        Reg_Save(15, QStringLiteral("flag"), true);
        Reg_Save(15, QStringLiteral("off"), false);
        Reg_Save(15, QStringLiteral("number"), 1.5);
        Reg_Save(15, QStringLiteral("big"), 1234567.25);
        Reg_Save(15, QStringLiteral("whole"), 42);
        // In an INI file QSettings reads an unquoted comma as a separator of list items, so this
        // text must be stored in a way that brings it back whole.
        Reg_Save(15, QStringLiteral("comma"), QStringLiteral("Наценка, %"));
        QCOMPARE(Reg_Get(15, QStringLiteral("flag")), QStringLiteral("True"));
        QCOMPARE(Reg_Get(15, QStringLiteral("off")), QStringLiteral("False"));
        QCOMPARE(Reg_Get(15, QStringLiteral("number")), QStringLiteral("1,5"));
        QCOMPARE(Reg_Get(15, QStringLiteral("big")), QStringLiteral("1234567,25"));
        QCOMPARE(Reg_Get(15, QStringLiteral("whole")), QStringLiteral("42"));
        QCOMPARE(Reg_Get(15, QStringLiteral("comma")), QStringLiteral("Наценка, %"));
    }

    void Caption_Sections()
    {
        // Here the caption itself is the group name in the file, with no section number and no
        // list of known names to pass. The number 4755 is stored as text, as in the numbered
        // sections.
        Reg_Save_Section(QStringLiteral("Продукты"), QStringLiteral("Height"), 4755);
        QCOMPARE(Stored(QStringLiteral("Продукты/Height")).toString(), QStringLiteral("4755"));
        QCOMPARE(Reg_Get_Section(QStringLiteral("Продукты"), QStringLiteral("Height"), QStringLiteral("0")),
                 QStringLiteral("4755"));
        // Nothing was saved under this caption, so the default is returned.
        QCOMPARE(Reg_Get_Section(QStringLiteral("Меню"), QStringLiteral("Width"), QStringLiteral("5655")),
                 QStringLiteral("5655"));
    }

    // Reads made while a reading lives give what is stored, what is written meanwhile too;
    // once it has ended, what another program wrote to the file is read.
    void One_Reading()
    {
        const QString section = QStringLiteral("Продукты");
        Reg_Save_Section(section, QStringLiteral("col1"), QStringLiteral("2400"));
        Reg_Save(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("15"));
        // The path is taken from QSettings so that the test can later overwrite the very file the
        // store uses.
        const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
        {
            // The reading lasts as long as this object, to the end of the enclosing block.
            const clsSettings_Reading reading;
            QCOMPARE(Reg_Get_Section(section, QStringLiteral("col1")), QStringLiteral("2400"));
            QCOMPARE(Reg_Get(Sections::Calc, QStringLiteral("GlobalNac")), QStringLiteral("15"));
            // This key is asked for while still absent. The save below must then be seen, so the
            // earlier miss may not be remembered.
            QCOMPARE(Reg_Get_Section(section, QStringLiteral("col2"), QStringLiteral("нет")), QStringLiteral("нет"));
            {
                // Readings may be nested. When the inner one ends the outer one goes on, and the
                // value written inside is still found by the last read of the block.
                const clsSettings_Reading inner;
                Reg_Save_Section(section, QStringLiteral("col2"), 705);
                QCOMPARE(Reg_Get_Section(section, QStringLiteral("col2")), QStringLiteral("705"));
            }
            // A deletion during a reading counts at once: the next read gives the default "0" and
            // not the 15 stored before.
            Reg_Delete(Sections::Calc, QStringLiteral("GlobalNac"));
            QCOMPARE(Reg_Get(Sections::Calc, QStringLiteral("GlobalNac"), QStringLiteral("0")), QStringLiteral("0"));
            // Reg_Get_Keys returns a list with a value for each key asked for, and an absent key
            // gets the default in its place.
            QCOMPARE(Reg_Get_Keys(Sections::Calc, {QStringLiteral("GlobalNac")}, QStringLiteral("нет")),
                     QStringList{QStringLiteral("нет")});
            QCOMPARE(Reg_Get_Section(section, QStringLiteral("col2")), QStringLiteral("705"));
        }
        // Another program rewrites the file (shorter: the store sees the change by its size too).
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The new content holds col1 alone, so col2 disappears along with the old value of col1.
        ini.write(QStringLiteral("[%1]\ncol1=3000\n").arg(section).toUtf8());
        // Closing writes out what QFile still buffers; the store must not read before that.
        ini.close();
        QCOMPARE(Reg_Get_Section(section, QStringLiteral("col1")), QStringLiteral("3000"));
        // The 705 written during the reading is no longer in the file, so a value kept past the
        // end of the reading would show up here.
        QCOMPARE(Reg_Get_Section(section, QStringLiteral("col2"), QStringLiteral("нет")), QStringLiteral("нет"));
    }

    void Fresh_Installation()
    {
        // No key is stored yet, so each global compared below must receive its default, whatever
        // an earlier test left in it.
        Resolve_Folders();
        QCOMPARE(Bases_Dir, Program_Folder() + QStringLiteral("/Kolmirt_Bases"));
        QCOMPARE(Data_Subdir, QStringLiteral("DB"));
        QCOMPARE(Templates_Subdir, QStringLiteral("Шаблоны"));
        QCOMPARE(Bl_List_File, QStringLiteral("bl_base.mdb"));
        QCOMPARE(Bl_Bases_Table, QStringLiteral("Base_ID"));
        QCOMPARE(Calc_Base_File, QStringLiteral("db101.mdb"));
        QCOMPARE(Client_Table, QStringLiteral("dt101"));
        QCOMPARE(Prod_Base_File, QStringLiteral("db011.MDB"));
        QCOMPARE(Prod_Table, QStringLiteral("dt010"));
        QCOMPARE(Price_Table, QStringLiteral("dt102"));
        QCOMPARE(Real_Table, QStringLiteral("dt103"));
        QCOMPARE(Nakl_Table, QStringLiteral("dt104"));
        QCOMPARE(Menu_Table, QStringLiteral("Menu"));
        QCOMPARE(EDI_Table, QStringLiteral("dt105"));
        // Reading never writes.
        QVERIFY(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).allKeys().isEmpty());
    }

    void Default_Base_Folder_data()
    {
        QTest::addColumn<QString>("program_folder");
        QTest::addColumn<QString>("bases_dir");
        // A folder that already ends in a separator gets no second one: "/" gives
        // "/Kolmirt_Bases", not "//Kolmirt_Bases".
        QTest::newRow("root") << "/" << "/Kolmirt_Bases";
        QTest::newRow("folder") << "/opt/kolmirt" << "/opt/kolmirt/Kolmirt_Bases";
        // The trailing backslash of a drive root counts as a separator as well, so no slash is put
        // after it.
        QTest::newRow("drive root") << "C:\\" << "C:\\Kolmirt_Bases";
    }
    void Default_Base_Folder()
    {
        QFETCH(QString, program_folder);
        QFETCH(QString, bases_dir);
        QCOMPARE(Default_Bases_Dir(program_folder), bases_dir);
    }

    void Stored_Names_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString*>("value");
        // The row holds the address of the global and not its text, because the value to compare
        // appears only once Resolve_Folders() has run.
        QTest::newRow("Dir_book") << 0 << "Dir_book" << &Bases_Dir;
        QTest::newRow("Dir_of_Base") << 0 << "Dir_of_Base" << &Data_Subdir;
        QTest::newRow("Shablon_Folder") << 1 << "Shablon_Folder" << &Templates_Subdir;
        QTest::newRow("NameBlBase") << 2 << "NameBlBase" << &Bl_List_File;
        QTest::newRow("Table_Bl_Bases") << 2 << "Table_Bl_Bases" << &Bl_Bases_Table;
        QTest::newRow("NameBase") << 15 << "NameBase" << &Calc_Base_File;
        QTest::newRow("Table_Client") << 15 << "Table_Client" << &Client_Table;
        QTest::newRow("dbProd") << 3 << "dbProd" << &Prod_Base_File;
        QTest::newRow("tbProd") << 3 << "tbProd" << &Prod_Table;
        QTest::newRow("tbNakl") << 3 << "tbNakl" << &Nakl_Table;
        QTest::newRow("tbMenu") << 3 << "tbMenu" << &Menu_Table;
        QTest::newRow("tbEDI") << 3 << "tbEDI" << &EDI_Table;
    }
    void Stored_Names()
    {
        QFETCH(int, section);
        QFETCH(QString, key);
        QFETCH(QString*, value);
        // The prefix makes the value differ from the default and from that of every other key, so
        // a key read into the wrong global is noticed: tbMenu must give "x_tbMenu".
        Reg_Save(section, key, QStringLiteral("x_") + key);
        Resolve_Folders();
        QCOMPARE(*value, QStringLiteral("x_") + key);
    }

    // The four combinations show that each table falls back to its default by itself: storing a
    // price table leaves the sale points at "dt103", and the other way round.
    void Price_And_Sale_Point_Tables_data()
    {
        QTest::addColumn<QString>("price_key");   // empty: not stored
        QTest::addColumn<QString>("real_key");
        QTest::addColumn<QString>("price_table");
        QTest::addColumn<QString>("real_table");
        QTest::newRow("neither") << "" << "" << "dt102" << "dt103";
        QTest::newRow("price only") << "prices" << "" << "prices" << "dt103";
        QTest::newRow("sale points only") << "" << "points" << "dt102" << "points";
        QTest::newRow("both") << "prices" << "points" << "prices" << "points";
    }
    void Price_And_Sale_Point_Tables()
    {
        QFETCH(QString, price_key);
        QFETCH(QString, real_key);
        QFETCH(QString, price_table);
        QFETCH(QString, real_table);
        // For an empty cell the key is not saved at all, which is not the same as saving an empty
        // text.
        if (!price_key.isEmpty())
            Reg_Save(3, QStringLiteral("tbProdCalc"), price_key);
        if (!real_key.isEmpty())
            Reg_Save(3, QStringLiteral("tbRealCalc"), real_key);
        Resolve_Folders();
        QCOMPARE(Price_Table, price_table);
        QCOMPARE(Real_Table, real_table);
    }

    void Base_Folder_Without_Trailing_Separator()
    {
        // The stored folder ends in a slash, and the global must come out without it.
        Reg_Save(0, QStringLiteral("Dir_book"), QStringLiteral("/srv/bases/"));
        Resolve_Folders();
        QCOMPARE(Bases_Dir, QStringLiteral("/srv/bases"));
    }

    void Menu_Template_Defaults()
    {
        // -7 is none of the defaults, and the flag starts as the opposite of its default, so a
        // global that is not set gives itself away.
        Menu_First_Row = Menu_First_Col = Menu_Name_Col = Menu_Out_Col = Menu_Price_Col = -7;
        Menu_Mark_Groups = false;
        Read_Menu_Template_Settings();
        QCOMPARE(Menu_First_Row, 10);
        QCOMPARE(Menu_First_Col, 1);
        QCOMPARE(Menu_Name_Col, 2);
        QCOMPARE(Menu_Out_Col, 9);
        QCOMPARE(Menu_Price_Col, 10);
        QCOMPARE(Menu_Mark_Groups, true);
    }

    void Menu_Template_Stored_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("flag");
        // Since 0 is never a valid row or column here, it is free to mean that each number keeps
        // its own default.
        QTest::addColumn<int>("expected");   // 0: the defaults
        QTest::addColumn<bool>("expected_flag");
        QTest::newRow("values") << "12" << "False" << 12 << false;
        // Spaces around a number are ignored, and the words for the flag are taken in any letter
        // case.
        QTest::newRow("spaces") << " 7 " << "false" << 7 << false;
        QTest::newRow("flag true") << "3" << "TRUE" << 3 << true;
        QTest::newRow("flag number") << "4" << "0" << 4 << false;
        QTest::newRow("letters") << "abc" << "вкл" << 0 << true;
        QTest::newRow("empty") << "" << "" << 0 << true;
        // One stray character spoils the whole value: "12abc" is not read as 12, nor "Truex" as
        // true, so both fall back to their defaults.
        QTest::newRow("trailing garbage") << "12abc" << "Truex" << 0 << true;
        QTest::newRow("fraction") << "1,5" << "yes" << 0 << true;
        // The number and the flag are judged apart: 0 is refused as a row or column while "False"
        // beside it is still accepted.
        QTest::newRow("zero") << "0" << "False" << 0 << false;
        QTest::newRow("negative") << "-3" << "True" << 0 << true;
        // 99999999999 does not fit into a 32-bit int; it must give the default and not a wrapped
        // number.
        QTest::newRow("overflow") << "99999999999" << "True" << 0 << true;
        // The flag is "0" followed by a NUL. It must not pass for a plain "0", which would switch
        // the flag off.
        QTest::newRow("NUL after the number") << QStringLiteral("4") + QChar(0) << QStringLiteral("0") + QChar(0) << 0 << true;
    }
    void Menu_Template_Stored()
    {
        QFETCH(QString, number);
        QFETCH(QString, flag);
        QFETCH(int, expected);
        QFETCH(bool, expected_flag);
        // All five keys receive the same text, so a good value such as 12 appears in all five
        // globals, while a bad one gives 10, 1, 2, 9 and 10.
        const QStringList keys = {QStringLiteral("ПерваяСтрока"), QStringLiteral("ПерваяКолонка"),
                                  QStringLiteral("КолонкаИмя"), QStringLiteral("КолонкаВыход"),
                                  QStringLiteral("КолонкаЦена")};
        for (const QString& key : keys)
            Reg_Save(16, key, number);
        Reg_Save(16, QStringLiteral("ВыделятьЖГруппы"), flag);
        Read_Menu_Template_Settings();
        QCOMPARE(Menu_First_Row, expected ? expected : 10);
        QCOMPARE(Menu_First_Col, expected ? expected : 1);
        QCOMPARE(Menu_Name_Col, expected ? expected : 2);
        QCOMPARE(Menu_Out_Col, expected ? expected : 9);
        QCOMPARE(Menu_Price_Col, expected ? expected : 10);
        QCOMPARE(Menu_Mark_Groups, expected_flag);
    }

    // A settings file that cannot be written: the user is told once, with the file, and the
    // program goes on.
    // A file the store cannot read whole: what is kept, what is named lost.
    void Repair_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QStringList>("lost");
        // Counts lines from which not even part of a key could be taken; a line whose key is known
        // goes into the lost column instead.
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray good = "[Calc]\nMenu1=Основное меню\n";
        QTest::newRow("written by the store") << good << false << QStringList{} << 0 << good;
        // A missing last line break is no damage after a comment, though it is after a key or a
        // value, as the rows cut short show.
        QTest::newRow("a comment without its line break") << good + "; конец" << false << QStringList{} << 0
                                                          << good + "; конец";
        QTest::newRow("written by hand with CR LF") << QByteArray("[Calc]\r\nMenu1=Основное меню\r\n") << false
                                                   << QStringList{} << 0 << QByteArray("[Calc]\r\nMenu1=Основное меню\r\n");
        // Without its line break the last value may be incomplete, so the line is dropped although
        // "Ди" is readable text. The key is whole and can be named.
        QTest::newRow("cut in a value") << good + "Menu2=Ди" << true << QStringList{"Calc/Menu2"} << 0 << good;
        // Only part of the key is there, so it is reported with an ellipsis after what was read.
        QTest::newRow("cut in a key") << good + "Men" << true << QStringList{"Calc/Men…"} << 0 << good;
        // A broken group line has no key to name and counts as one unreadable line.
        QTest::newRow("cut in a group's name") << good + "[Da" << true << QStringList{} << 1 << good;
        // Nothing after the bad bytes is kept: the line of Dir_book is well formed, yet it is
        // named lost along with its group, and only what stood before remains.
        QTest::newRow("bytes of no text in the middle")
            << good + "\x01\x02\n[Data]\nDir_book=/home/повар/Базы\n" << true << QStringList{"Data/Dir_book"} << 1 << good;
        // The bad bytes stand on the line with the group's name, so the group is unknown and the
        // key is named without it. Nothing comes before that line, so the repaired file is empty.
        QTest::newRow("no text at all") << QByteArray("\xff\xfe[Calc]\nMenu1=A\n") << true << QStringList{"Menu1"}
                                        << 1 << QByteArray();
    }
    void Repair()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);
        QFETCH(QStringList, lost);
        QFETCH(int, unreadable);
        QFETCH(QByteArray, kept);
        const QString ini = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
        // QFile does not create folders, and in new temporary settings the INI file's folder may
        // not exist yet.
        QDir().mkpath(QFileInfo(ini).absolutePath());
        // True only if the file opened and took every byte. The QFile closes when the lambda
        // returns, so the content is on disk before the repair reads it. Without the Text flag the
        // CR LF line ends stay as they are.
        const auto write = [&](const QByteArray& bytes) {
            QFile file(ini);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        };
        // The "(none)" tells a missing file from an empty one: a repaired file may be empty, but
        // it must exist.
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        QVERIFY(write(content));
        clsTest_Messages messages;
        const clsSettings_Repair repair = Repair_Settings_File();
        QCOMPARE(repair.Damaged, damaged);
        QCOMPARE(repair.File, ini);
        QCOMPARE(repair.Lost_Keys, lost);
        QCOMPARE(repair.Unreadable_Lines, unreadable);
        QCOMPARE(read(ini), kept);
        // The copy lies beside the settings file with the day in its name: for 5 March 2024 the
        // path ends in ".damaged-2024-03-05".
        const QString day = ini + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // An undamaged file reports no copy, and the next comparison shows that none was made; a
        // damaged one is kept there byte for byte as it was.
        QCOMPARE(repair.Kept_As, damaged ? day : QString());
        QCOMPARE(read(day), damaged ? content : QByteArray("(none)"));
        // The store asks nothing.
        QVERIFY(messages.Boxes.isEmpty());
        if (!damaged)
            return;
        // Damaged again the same day: the first copy stays, the second is numbered.
        QVERIFY(write(content));
        // The name for the day is already taken by the first copy, so "-2" is added.
        QCOMPARE(Repair_Settings_File().Kept_As, day + QStringLiteral("-2"));
        QCOMPARE(read(day), content);
    }

    // A file read with faults is written whole by the next change: nothing to tell.
    void Rewritten_Damaged_File_Not_Told()
    {
        const QString ini = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The group's closing bracket is missing, which QSettings reports as a format error.
        file.write("[Calc\nMenu1=A\n");
        file.close();
        // Confirms the starting point: had QSettings accepted this file, the test would pass
        // without checking anything.
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).status(),
                 QSettings::FormatError);
        clsTest_Messages messages;
        Reg_Save(Sections::User, QStringLiteral("Name_Org"), QStringLiteral("Столовая"));
        // The save succeeded even though the file had been read with faults, so that state alone
        // may not be reported as a failed write.
        QVERIFY(messages.Boxes.isEmpty());
        QCOMPARE(Reg_Get(Sections::User, QStringLiteral("Name_Org")), QStringLiteral("Столовая"));
    }

    void Failed_Write_Told_Once()
    {
        // Temporary settings of the test's own, made while those of init() still live, so that
        // Path() gives the folder where the file is expected.
        clsTemp_Settings settings;
        const QString file = settings.Path() + QStringLiteral("/Колмирт.ini");
        // A folder in the file's place cannot be written, whoever runs the test.
        QVERIFY(QDir().mkpath(file));
        clsTest_Messages messages;
        // Three changes made in three ways, by number, by caption and by deletion, all fail on the
        // same file, yet only one box may appear.
        Reg_Save(Sections::User, QStringLiteral("Name_Org"), QStringLiteral("Столовая"));
        Reg_Save_Section(QStringLiteral("Меню"), QStringLiteral("Width"), QStringLiteral("9000"));
        Reg_Delete(Sections::User, QStringLiteral("Name_Org"));
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Настройки не сохранены: ") + QDir::toNativeSeparators(file)});
        // A milder icon than the Critical one of Show_Error, since the failed write does not stop
        // the program.
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Exclamation);
        QCOMPARE(messages.Boxes[0].Title, QStringLiteral("Колмирт"));
    }
};

// The slots run one after another in a single process, so globals set by one test still hold their
// values when the next begins.
QTEST_GUILESS_MAIN(tstSettings_Store)
#include "test_settings_store.moc"
