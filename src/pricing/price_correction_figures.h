#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The arithmetic of price correction, apart from the prompt.

// The price offered in the prompt: (markup + 100) × cost / 100.
double Current_Price(double cost, double markup);

// The markup that gives `price` for a dish of cost `cost` (not 0): price / cost × 100 − 100.
double Markup_For_Price(double price, double cost);

// A price typed by the user: digits with at most one decimal separator ("," or the locale's;
// "." accepted too), no sign, no exponent, no group separators, at most 15 characters after
// trimming. Nothing for anything else (negative, infinite, absurdly long, not a number).
std::optional<double> Read_Price_Answer(const QString& text);

// The preset of the prompt: the price in "0.00" with the default locale's decimal separator.
QString Price_Text(double price);
// The locale prices are written in: the default one without group separators.
QLocale Price_Locale();
// Price_Text with the price locale made once, for callers that write many prices in a row.
QString Price_Text(double price, const QLocale& price_locale);
