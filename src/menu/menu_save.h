#pragma once

#include <QDate>

// The menu window's save command: it asks what the user wants and then has the menu store
// (menu/menu_storage.h) write it, with the busy pointer shown while it writes.

// What a save stored.
struct Menu_Save_Result
{
    int Variants = 0;        // variants stored
    int Dishes = 0;          // their dishes that hold lines
    // Every variant that holds dishes was stored: the menu as composed is the stored one.
    bool Whole = false;
};

// For each variant of Menu_Variants in order: one without dishes is passed over without a
// word; one that is already stored for the date and sale point gets the question name + " на "
// + dd.mm.yyyy + line break + " уже существует в базе." + line break + " Удалить его?" (Yes/No,
// question icon, title "Удаление меню"), and No leaves it as stored. A later variant of the
// same name as one stored by this save is asked about as if it were stored already. Then every
// variant to be stored is written in one transaction, and the status line says what was
// stored: "Меню на 20.01.2027 сохранено: 2 варианта, 26 блюд", or "Меню на 20.01.2027 не
// сохранено" when the user kept every stored one. A menu without any dish gets the box "В
// меню нет рецептур" / "Сохранять нечего" (information, title "Меню"). Nothing is asked when a
// line cannot be stored: the error is thrown first. The workspace is left unchanged.
Menu_Save_Result Save_Menu(const QDate& date, qlonglong kod_real);

// The same for variant j (1-based row of Menu_Variants) alone, without the box for a variant
// without dishes. Returns true when its new rows were committed.
bool SaveMenuToBase(const QDate& date, qlonglong kod_real, int variant);
