#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// A dish of a recipe base as the recipe editor and the import hold it: the header row and the
// product rows of a recipe table, in the form the menu window reads them.
//
// Stored form (all texts): the header row has "l1" the name, "l2" the output as written,
// "l3" the code (null when empty), "l13" "0" and "l15" a kind containing "bld"; each product
// row has "l1" the dish name, "l14" the product code, "l15" a kind beginning with "pro",
// "l17" and "l18" the gross and net masses with "." as the decimal separator, "l20" and
// "l21" the product's short and full names.

// A column value of a stored row that the editor does not show, kept as it was.
using Stored_Column = std::pair<QString, QVariant>;

struct Dish_Line
{
    QString Code;        // "l14"; empty when no product is chosen
    QString Short_Name;  // "l20"
    QString Full_Name;   // "l21"
    // The masses as the user sees them: a number in the Russian format, or the stored text
    // when it is not a number.
    QString Gross;       // "l17"
    QString Net;         // "l18"
    // "l15" of a stored row; empty for a new line, which is written as "prod".
    QString Kind;
    // The row's other non-null columns, written back unchanged.
    QList<Stored_Column> Other;

    bool operator==(const Dish_Line&) const = default;
};

struct Dish
{
    QString Name;  // "l1"
    QString Out;   // "l2", as written ("250/10")
    QString Code;  // "l3"
    QList<Dish_Line> Lines;

    bool operator==(const Dish&) const = default;
};

// The kinds written for new rows.
inline const QString Dish_Kind = QStringLiteral("bld");
inline const QString Product_Kind = QStringLiteral("prod");

// A mass as it is stored: "." as the decimal separator, no group separator, no exponent, at
// most six decimals and no trailing zeros ("12.5", "100").
QString Stored_Mass(double mass);
// A mass as it is shown: the Russian format with the same digits ("12,5").
QString Shown_Mass(double mass);
// A mass text typed by the user or stored, as the value reader reads it (Mass_Or_None: either
// decimal separator, no exponent); nothing for a blank text or one that is no number.
std::optional<double> Mass_Of_Text(const QString& text);
// A product code text as the value reader reads it (Code_Or_None); nothing for a blank text or
// one that is no whole number.
std::optional<long long> Code_Of_Text(const QString& text);
// A stored mass text as the editor shows it: the number in the Russian format, or the text
// as it is when it is not a number.
QString Shown_Stored_Mass(const QString& stored);

// The sum of an output written in parts, by the value reader's one rule for outputs
// (Output_Or_None: "250/10" is 260; nothing when the text is empty, a part is empty, negative
// or not a mass, or the sum is 0).
std::optional<double> Read_Output(const QString& text);
