#pragma once

#include <QString>
#include <QVariant>

// Small routines that several windows share.

// The standard error box: text, module, procedure and "Код: " + code on four lines, the
// error icon, an OK button and the title "Колмирт".
void Show_Error(const QString& text, const QString& module, const QString& procedure, long code);

// n as four digits with leading zeros; a longer number is reported and gives an empty text.
QString Code4(int n);
int Key_First_Num(const QString& key);
int Key_Last_Num(const QString& key);

// Month 1 to 12 (a number or a numeric text) by name; an empty text for anything else.
QString Month_Name(const QVariant& month, bool capitalise, bool genitive);

bool Is_Number_Key(int key_code);

// n followed by the form of the noun Russian gives that number: one ("1 вариант", "21
// вариант"), few ("2 варианта", "34 варианта") or many ("5 вариантов", "11 вариантов").
QString Count_Text(long long n, const QString& one, const QString& few, const QString& many);
