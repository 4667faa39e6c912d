#include "menu/menu_storage.h"

QString Menu_Date_Text(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

void Save_Menu(const QDate&, qlonglong) {}

bool SaveMenuToBase(const QDate&, qlonglong, int) { return false; }

QStringList Load_Menu_Dates() { return {}; }

QStringList MenuReadNames(const QDate&, qlonglong) { return {QString()}; }

int GetIDMenuGromName(const QString&) { return -1; }

void ReadMenuFromBase(const QDate&, qlonglong, const QString&) {}

Read_Menu_Result Read_Menu(const Read_Menu_Request&) { return {}; }
