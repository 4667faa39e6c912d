#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The arithmetic of price correction, apart from the prompt.

// The price offered in the prompt: (markup + 100) × cost / 100.
double Current_Price(double cost, double markup);

// The markup that gives `price` for a dish of cost `cost` (not 0): price / cost × 100 − 100.
double Markup_For_Price(double price, double cost);

// A price typed by the user, by the number rules (model/number_rules.h: a comma or a point,
// spaces between digit groups, no exponent), without a sign; nothing for anything else
// (negative, not a number).
std::optional<double> Read_Price_Answer(const QString& text);

// Why a typed price cannot become the dish's price; None when it can.
enum class Price_Refusal { None, Not_A_Number, Negative, Zero, Too_High };
// The highest price a dish can be given by hand.
inline constexpr double Max_Dish_Price = 1000000;

// A typed price checked: a number by the number rules above 0 and at most Max_Dish_Price. A
// negative one ("-" or "−") is Negative, 0 Zero, a larger one Too_High, anything else
// Not_A_Number; the price is given only with None.
struct clsPrice_Answer
{
    std::optional<double> Price;
    Price_Refusal Refusal = Price_Refusal::Not_A_Number;
};
clsPrice_Answer Check_Price_Answer(const QString& text);

// The preset of the prompt: the price in "0.00" with the default locale's decimal separator.
QString Price_Text(double price);
// The locale prices are written in: the default one without group separators.
QLocale Price_Locale();
// Price_Text with the price locale made once, for callers that write many prices in a row.
QString Price_Text(double price, const QLocale& price_locale);
