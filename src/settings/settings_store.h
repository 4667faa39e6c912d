#pragma once

#include <QString>
#include <QList>
#include <QVariant>

#include <utility>

// The per-user settings store: text values under the application "Колмирт", a section and a
// key. Sections are named by number (0 "Data", 1 "Documents", 2 "Bl", 3 "Prod", 5 "MB",
// 6 "Language", 7 "Losses", 8 "HelpSystem", 9 "User", 10 "UserInterface", 15 "Calc",
// 16 "ШаблонМеню"); a number that names no section is refused with clsError.
//
// Values are stored in an INI file in the user's configuration folder; QSettings::setPath
// for the IniFormat and user scope moves it (tests point it at a temporary folder).

// The numbers of the sections the program's own calls use.
namespace Sections {
constexpr int Data = 0;
constexpr int Documents = 1;
constexpr int Bl = 2;
constexpr int Prod = 3;
constexpr int User = 9;
constexpr int UserInterface = 10;
constexpr int Calc = 15;
constexpr int Menu_Template = 16;
}

// A change the store cannot write to its file (a read-only folder, a full disk) is told once per
// run: "Настройки не сохранены: " + the file (exclamation, "Колмирт"); the program goes on. A
// file that was read with faults but written whole is no such change.
QString Reg_Get(int section, const QString& key, const QString& default_value = {});
void Reg_Save(int section, const QString& key, const QVariant& value);
void Reg_Delete(int section, const QString& key);

// Several keys of one section in one reading of the store, each with the same default.
QStringList Reg_Get_Keys(int section, const QStringList& keys, const QString& default_value = {});

// Removes the keys `removed` of one section and then stores `values` (key, value) there, in one
// writing of the store: a program stopped meanwhile leaves either every old value or every new
// one. A key both removed and given a value keeps the value. A store that cannot be written
// throws clsError and keeps its old values.
void Reg_Save_Keys(int section, const QStringList& removed, const QList<std::pair<QString, QVariant>>& values);

// While one lives, the reads of the store in this thread (Reg_Get, Reg_Get_Keys,
// Reg_Get_Section) go through one reading of it rather than one each, which looks at the file
// again: a window that reads many values while it opens holds one for its opening. What is
// written meanwhile is read back as written; what another program writes to the file is seen
// once the last one has ended. Ones made while another lives add nothing.
class clsSettings_Reading
{
public:
    clsSettings_Reading();
    ~clsSettings_Reading();
    clsSettings_Reading(const clsSettings_Reading&) = delete;
    clsSettings_Reading& operator=(const clsSettings_Reading&) = delete;

private:
    bool m_Outer = false;
};

// The same by section name, for the windows that keep values under their caption.
QString Reg_Get_Section(const QString& section, const QString& key, const QString& default_value = {});
void Reg_Save_Section(const QString& section, const QString& key, const QVariant& value);

// The section name of a section number; empty for a number that names no section.
QString Section_Name(int section);

// The folder of the program's executable file.
QString Program_Folder();
// The base folder of a fresh installation for a program in program_folder.
QString Default_Bases_Dir(const QString& program_folder);

// Fills the folder, file and table names of the shared values from the settings.
void Resolve_Folders();
// Fills the six menu-template values; garbage in the store gives the defaults.
void Read_Menu_Template_Settings();

// What became of a settings file that could not be read whole (Repair_Settings_File).
struct clsSettings_Repair
{
    bool Damaged = false;
    QString File;
    // The damaged file as it was, kept beside it; empty when it could not be kept (the file is
    // then left as it is).
    QString Kept_As;
    // "section/key" of every setting named in the part that could not be kept, a cut one too.
    QStringList Lost_Keys;
    // Lines of that part that name no setting at all (random bytes, NULs).
    int Unreadable_Lines = 0;
    // Whether any setting was kept.
    bool Anything_Kept = false;
};

// Checks the settings file before anything reads it: a file the store writes is text, each line
// a group, a setting or a comment, ending with a line break. A file that is not (a power cut
// leaves random bytes, NULs, or a file cut in the middle of a line) is kept as
// "<file>.damaged-<yyyy-MM-dd>" beside it (a number added when that name is taken) and the
// store keeps the lines before the first faulty one, so that no setting is read from the faulty
// part. Asks nothing: the caller tells the user.
clsSettings_Repair Repair_Settings_File();
