#pragma once

#include <QString>

// The rules of a name a person types for what the program stores: a product, a supplier, a
// sale point, a menu variant, a recipe base, a dish. The same for every one of them:
//   - blanks around the name (spaces, no-break spaces, tabs) are dropped, those inside stay;
//   - a name left empty, or of blanks alone, is refused, naming what is missing;
//   - a name longer than Max_Name_Length characters is refused: that is a text pasted by
//     mistake, not a name;
//   - every other character is stored as typed (quotes, semicolons: values are bound).
// Whether a repeat is refused belongs to the list: a set (suppliers, sale points, menu
// variants, base names) refuses it, the product window asks.

inline constexpr int Max_Name_Length = 1000;

struct Name_Check
{
    // The name to store; empty when refused.
    QString Name;
    // The refusal in the words a user is shown; empty when the name is taken.
    QString Refusal;
};
// what: the name's field as the user knows it ("Полное наименование продукта").
Name_Check Check_Name(const QString& text, const QString& what);

// Whether two names are one as a set sees them: both trimmed, letter case aside.
bool Same_Name(const QString& a, const QString& b);
