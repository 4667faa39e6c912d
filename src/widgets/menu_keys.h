#pragma once

#include <QString>

// Node keys of the menu window's two trees: a three-letter prefix followed by one to three
// numbers written with Code4. In the recipe-base browser "mbl" is the root, "bbl" a base,
// "blu" a dish and "pro" a product; in the menu tree "mmn" is a variant, "smn" a group of
// one recipe base and "blu" a dish. The predicates look at the prefix alone.

bool isMBase(const QString& key);
bool isBB(const QString& key);
bool isBl(const QString& key);
bool isPro(const QString& key);
bool isMMenu(const QString& key);
bool isSMenu(const QString& key);

// The number in the 4 characters after the prefix, and in the last 4 characters.
int FIndex(const QString& key);
int SIndex(const QString& key);

// The separator between a name and its bracket in a browser node's text: five spaces and "[".
inline const QString Node_Text_Separator = QStringLiteral("     [");

// The dish name of a browser dish node's text: the text up to the first separator, or the
// whole text.
QString Dish_Name_Of_Node(const QString& node_text);
