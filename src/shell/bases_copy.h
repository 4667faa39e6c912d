#pragma once

#include <QDateTime>
#include <QString>

// The main window's command "Сохранить копию баз…": the three database files copied with the
// engine's online backup (a consistent copy while the program and other copies keep them open)
// into a new folder named after the moment, inside the folder the user picks. The templates
// and the settings file go beside them, so that the copy serves as a base folder as it is
// (the data and templates subfolders under their configured names).

// The name of the copy's folder made at that moment: "Копия баз 2025-01-15 14-30".
QString Bases_Copy_Name(const QDateTime& when);

// Makes the copy inside parent_folder and returns its folder; a name already taken gets
// " (2)", " (3)" and so on. Throws clsError after removing everything it made.
QString Make_Bases_Copy(const QString& parent_folder, const QDateTime& when);

// The command: asks for the folder (starting in the last one used), makes the copy and says
// where it is; an error is shown in the standard error box and leaves nothing behind.
void Save_Bases_Copy();
