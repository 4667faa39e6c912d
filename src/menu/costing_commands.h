#pragma once

struct clsMenu_Nutrition;

#include "model/progress.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The costing commands of the menu window: costing cards of the dishes of the menu
// workspace through the card export. They read the workspace and the settings and change
// neither.

// Cards for the menu tree's node with key node_key: a dish node ("blu") gives the card of
// that dish with its card number, a variant node ("mmn") one card per dish of the variant,
// a group node ("smn") the message "Просмотр группы недоступен", any other key nothing.
// date is the menu window's date. The office is started once per command. Given the menu
// tree's nutrition figures, each card states its dish's nutrition per portion under its output.
void Calc_Prev(const QString& node_key, const QDate& date, clsProgress& progress = No_Progress(),
               const clsMenu_Nutrition* nutrition = nullptr);

// Cards of every dish of the menu tree, node_keys being all the tree's keys in the tree's
// order; the cards come out in that order and carry no card number. When the settings ask for
// it, the cards also go into one book of them all (Begin_Card_Book).
void Calc_Prev_All(const QStringList& node_keys, const QDate& date, clsProgress& progress = No_Progress(),
                   const clsMenu_Nutrition* nutrition = nullptr);
