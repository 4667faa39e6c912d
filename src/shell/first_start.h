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
// (templates it lacks are then taken from the package without a question), or when it holds
// some of the three bases but not all (no demo base is put beside the user's own), for the check
// of the base files that follows to name the ones missing. When the user says No, Bases_Dir
// stays as it was and that check reports the missing bases. Returns false when the folder could
// not be laid out, said here in the standard error box.
bool Prepare(const QStringList& arguments, const QString& program_folder);

// The way on when the base folder Bases_Dir is missing or lacks some of the three bases, or
// (folder_lost) when a damaged settings file lost the stored one: one box names the folder and
// the files it lacks, with the choices "Выбрать папку баз…" (a folder choice, checked as
// "/DIR:" is; an incomplete one is named in the box again), "Создать демонстрационные базы" (the
// first start's layout in the user's data folder) and "Выход". True with Bases_Dir a complete
// folder, then stored as "Dir_book"; false when the user chose to leave.
bool Choose_Base_Folder(const QString& program_folder, bool folder_lost);

}
