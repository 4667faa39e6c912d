#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// The figures the product window shows, apart from the window: numbers in the
// Russian format, the two display modes of processing losses, the sale prices of markup rules.

// A stored number in "0.00" (two decimals, a comma, no group separators); an empty text for
// null. A stored text that is no number is shown as it is. The locale is the prices' one
// (Price_Locale), given by callers that show many figures.
QString Figure_Text(const QVariant& stored);
QString Figure_Text(const QVariant& stored, const QLocale& locale);
// A stored quantity as it is, in the Russian format ("2,5", "50"); a stored date as
// "dd.mm.yyyy" when it can be read as one, else as it is.
QString Stored_Text(const QVariant& stored);
QString Stored_Text(const QVariant& stored, const QLocale& locale);

// How the processing grid shows retention: as stored ("Сохранность", percent) or as the gross
// mass in grams that gives 100 g after processing ("Выход, г": 100 / stored × 100).
enum class Loss_Mode { Retention, Gross_Mass };
// "boolProcUseInBase" of section "Calc" equal to "True" (its default) gives Retention.
Loss_Mode Loss_Display_Mode();
QString Loss_Header(Loss_Mode mode);
// The stored retention as the mode shows it; in Gross_Mass a stored 0, which has no gross mass,
// shows as an empty cell.
QString Loss_Text(const QVariant& stored, Loss_Mode mode);
QString Loss_Text(const QVariant& stored, Loss_Mode mode, const QLocale& locale);
// The retention to store for a number typed in the mode; the conversion is its own inverse.
// A typed 0 has no retention in Gross_Mass: the caller refuses it.
double Stored_Loss(double typed, Loss_Mode mode);

// The sale price of a rule: purchase price B raised by the rule's markup, or B when the markup
// is empty.
double Rule_Sale_Price(double purchase_price, const QVariant& markup);
// The markup that gives the typed sale price, (typed − B) / B × 100, kept to 15 significant
// digits as its text would be; B must not be 0.
double Markup_For_Sale_Price(double typed, double purchase_price);
