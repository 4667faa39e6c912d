#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class mdiMain;

// The program's start-up sequence.
namespace Start_UP {

constexpr int Build = 1033;

struct Start_Result
{
    // The program's exit code when Window is empty.
    int Exit_Code = 0;
    // Held for the whole run so that a later copy sees this one.
    std::unique_ptr<QLockFile> Instance_Lock;
    // The shown, maximised main window; the program then runs its event loop.
    std::unique_ptr<mdiMain> Window;
};

// The whole sequence, from the second-copy question to the shown main window. arguments are
// the command-line pieces after the program's name.
Start_Result Main(const QStringList& arguments);
// The sequence after the second-copy question: folders, bases, connections, menu names and the
// main window, which it leaves in result.
void Start_Steps(const QStringList& arguments, Start_Result& result);

// The base folder after the "/DIR:" pieces of the command line (the last one wins);
// bases_dir when there is none.
QString Parse_Command_Line(const QStringList& pieces, const QString& program_folder, const QString& bases_dir);

// Whether the three database files are in the data folder; any error while looking is false.
bool Check_Base_Files();
// Whether the three files are databases with the tables and columns the program works on; says
// what is wrong, naming the file, when they are not. A file left by an interrupted write is
// rolled back to its last stored state on the way; one that another copy keeps locked past a
// short wait is reported as busy. Files that cannot be written pass: they are used read-only.
bool Check_Base_Contents();

// Adds the columns "Code_Dish" (text, the dish code) and "Num_Dish" (whole number, the place of
// the dish in its variant) to the menu table when they are missing; rows stored before keep
// them empty. On a read-only costing base it says that they cannot be added and goes on without.
void Ensure_Menu_Columns();

// The lock file that tells a running copy of the program (one per user).
QString Instance_Lock_Path();

}
