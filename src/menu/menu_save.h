#pragma once

#include <QDate>

// The menu window's save command: it asks what the user wants and then has the menu store
// (menu/menu_storage.h) write it, with the busy pointer shown while it writes.

// For each variant of Menu_Variants in order: one without dishes gets the information box
// "В меню: " + its name + line break + "нет рецептур" (title "Меню") and is not stored; one that
// is already stored for the date and sale point gets the question name + " на " + dd.mm.yyyy +
// line break + " уже существует в базе." + line break + " Удалить его?" (Yes/No, question icon,
// title "Удаление меню"), and No leaves it as stored. A later variant of the same name as one
// stored by this save is asked about as if it were stored already. Then every variant to be
// stored is written in one transaction. Nothing is asked when a line cannot be stored: the
// error is thrown first. The workspace is left unchanged.
void Save_Menu(const QDate& date, qlonglong kod_real);

// The same for variant j (1-based row of Menu_Variants) alone, without the box for a variant
// without dishes. Returns true when its new rows were committed.
bool SaveMenuToBase(const QDate& date, qlonglong kod_real, int variant);
