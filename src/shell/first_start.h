#pragma once

#include <QString>
#include <QStringList>

// The first start of an installed program. An installed program lies in a folder of the system
// (/usr/bin) that is no place for a user's bases; its package brings the demo bases and the
// templates in <program folder>/../share/kolmirt/Kolmirt_Bases. When no base folder is stored
// in the settings, none is given on the command line and the program's folder holds no bases,
// the program offers once to lay out a base folder of the user's own in the user's data folder
// (~/.local/share/Колмирт/Kolmirt_Bases, or under XDG_DATA_HOME), stores it as "Dir_book" and
// starts on it. A program started from its build folder, with the bases beside it, is left
// alone.
namespace First_Start {

// The demo bases and templates of the package for a program in program_folder; empty when there
// are none (a program run from its build folder).
QString Packaged_Bases(const QString& program_folder);

// The base folder of the user's own: "Колмирт/Kolmirt_Bases" in the user's data folder.
QString User_Bases_Dir();

// Whether the command line gives a base folder ("/DIR:"), which wins over everything else.
bool Has_Dir_Switch(const QStringList& arguments);

// Runs before the base files are checked, with Bases_Dir and the other shared values resolved.
// Sets Bases_Dir to the user's folder when it is laid out now or holds the three bases already
// (templates it lacks are then taken from the package without a question). When the user says
// No, Bases_Dir stays as it was and the check of the base files that follows reports the
// missing bases. Returns false when the folder could not be laid out, or when it holds some of
// the three bases but not all (no demo base is put beside the user's own; the error names the
// missing ones), said here in the standard error box: the program then ends.
bool Prepare(const QStringList& arguments, const QString& program_folder);

}
