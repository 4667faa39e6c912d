#pragma once

#include "model/error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The one reader of the values the program finds in its files: database fields as the engine
// hands them (a number, a text or null), texts of recipe tables and settings typed by hand,
// texts of node keys. Numbers take the comma or the point as the decimal separator, whatever
// the locale; blanks around a text are ignored; nothing else is: a text with anything after
// its number (a letter, a second separator, a NUL character) is no number.
//
// The Read_ functions take a stored value. Null and a blank text are no value; what is there
// but is not what is read is refused with clsError(Err::Type_Mismatch, text) and the same
// Russian text for every reader, naming the value:
//   "Значение \"3а\" не является числом" (numbers and masses),
//   "Значение \"3а\" не является целым числом" (codes),
//   "Значение \"3а\" не является датой" (dates).
// The Text_To_ functions are for settings and other texts that fall back to a default: they
// give nothing for a blank text and for one they cannot read alike.

// A number: a number value, or a text of optional sign, digits with at most one decimal
// separator and an optional exponent ("1,5", "-0.25", ",5", "1,5e3"). Nothing for null or a
// blank text; refuses anything else, infinite and NaN values included.
std::optional<double> Read_Number(const QVariant& value);

// A mass of a recipe line: as Read_Number without the exponent; no value counts as 0.
double Read_Mass(const QVariant& value);

// A whole-number code (product, unit, sale point, part of a node key): a whole-number value, a
// real value without a fraction, or a text of optional sign and the digits 0 to 9. Nothing for
// null or a blank text; refuses anything else ("3а", "3,5", "3,0").
std::optional<long long> Read_Code(const QVariant& value);

// A date: a date value (a date and time gives its day), or a text "dd.mm.yyyy" (day and month
// with or without their leading zero) or "yyyy-mm-dd". Nothing for null or a blank text;
// refuses anything else, impossible days (31.02.2024) included.
std::optional<QDate> Read_Date(const QVariant& value);

// The same without a refusal, for a value that is shown as it is or passed over when it is not
// read: nothing for one the reader above would refuse, and for no value (a mass: 0, as Read_Mass
// counts it).
std::optional<double> Number_Or_None(const QVariant& value);
std::optional<double> Mass_Or_None(const QVariant& value);
std::optional<long long> Code_Or_None(const QVariant& value);
std::optional<QDate> Date_Or_None(const QVariant& value);

// Whether a value is no value: null or a blank text.
bool Is_No_Value(const QVariant& value);

// A date with its time of day, for a field that keeps the time it is given: a date and time
// value, or a text "d.m.yyyy H:mm", "d.m.yyyy H:mm:ss" or an ISO 8601 date and time
// ("2024-01-05T13:45:00"). Nothing for no value and for anything else, a date alone included.
std::optional<QDateTime> Moment_Or_None(const QVariant& value);

// A dish output, written in parts separated by "/" or "\" (a dish with its garnish: "250/10"
// is 260, "200/0" is 200). Every part is a mass as Read_Mass reads a text, none is negative, and
// the sum is more than 0. Otherwise Fault tells what the text is: blank; a part that is blank,
// no mass or negative (or a sum beyond the numbers); or parts that add up to 0, which leave the
// dish without a stated output.
enum class Output_Fault { None, Blank, Not_Mass, Zero };
struct Dish_Output
{
    double Sum = 0;
    Output_Fault Fault = Output_Fault::None;
};
Dish_Output Read_Dish_Output(const QString& text);
// The sum alone: nothing for any fault.
std::optional<double> Output_Or_None(const QString& text);

// Whether a value is held as a whole number: any of the integer types, a char among them. A flag
// (bool) is not one.
bool Is_Whole_Type(const QVariant& value);

// The same for texts that fall back to a default: nothing for a blank text or one that is not
// read.
std::optional<double> Text_To_Number(const QString& text);
std::optional<long long> Text_To_Whole(const QString& text);

// The refusal the readers throw, for a caller that must refuse a value itself (one that is
// missing where a value is required).
enum class Value_Kind { Number, Whole, Date };
clsError Value_Refused(const QVariant& value, Value_Kind kind);
