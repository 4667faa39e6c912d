#pragma once

#include "recipes/sheets/sheet_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The readers behind Read_Sheet_Book, one per kind of file. They throw clsError with the text
// for the user, or std::exception with a library's reason, which Read_Sheet_Book words.

namespace Sheets {

[[noreturn]] void Refuse(const QString& text);

// An .xlsx or .ods package, every sheet.
QList<Sheet_Table> Read_Orcus(const QByteArray& bytes, bool xlsx);
// An .xls file, every sheet; `name` for the messages.
QList<Sheet_Table> Read_Xls(const QString& path, const QString& name);
// A .csv text.
Sheet_Table Read_Csv(const QByteArray& bytes, const QString& name);

}
