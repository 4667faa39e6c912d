#pragma once

#include <QString>

// The texts of the costing card that the settings window edits, stored in the section Calc
// under their keys: "summ100bl", "sale1bl", "out", "ZavTit", "EconTit", "DirTit". The card,
// the menu sheet and the settings window take their defaults from here alone.

// The text the card shows under that key while none is stored; empty for another key.
QString Card_Text_Default(const QString& key);

// The stored text under that key, or its default.
QString Stored_Card_Text(const QString& key);
