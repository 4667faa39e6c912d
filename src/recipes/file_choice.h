#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the recipe editor asks for a file: the file dialog, unless a chooser is set (the tests
// answer it). An empty text when the user gives no file.
using File_Chooser = std::function<QString(QWidget* parent, const QString& title, const QString& suggested, bool save)>;

// Sets the chooser; an empty one restores the file dialog.
void Set_File_Chooser(File_Chooser chooser);

// A spreadsheet to read (.xlsx, .ods, .xls, .csv) or an .xlsx file to write. A file to write is
// returned with its ".xlsx" (added when the user typed the name without it), and only after
// the user has agreed, through the message interface with the dialog's title, to replace a file
// of that name; No to that question offers the file dialog again.
QString Choose_File(QWidget* parent, const QString& title, const QString& suggested, bool save);
